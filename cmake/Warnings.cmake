function(ff_apply_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual
                                           -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough)
endfunction()

if(FF_SANITIZE)
  string(REPLACE ";" "," _ff_san "${FF_SANITIZE}")
  add_compile_options(-fsanitize=${_ff_san} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${_ff_san})
endif()
