# Every dependency is a Debian 12 package; tools/setup.sh installs them all.
find_package(SDL2 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(glm REQUIRED)
find_package(Threads REQUIRED)

find_package(SDL2_image REQUIRED)
find_package(SDL2_mixer REQUIRED)

# Recast/Detour ships no CMake config on Debian.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)

find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
find_path(TWEENY_INCLUDE_DIR tweeny.h PATH_SUFFIXES tweeny REQUIRED)

add_library(ff_deps INTERFACE)
target_include_directories(ff_deps SYSTEM INTERFACE ${RECAST_INCLUDE_DIR} ${STB_INCLUDE_DIR} ${TWEENY_INCLUDE_DIR})
# SDL2_mixer is opened at run time with the first audio device and SDL2_image with the first
# picture read (their codecs pull in a dozen more libraries each, which a windowless run never
# needs): only their headers are used at build time.
target_include_directories(ff_deps SYSTEM INTERFACE
  $<TARGET_PROPERTY:SDL2_mixer::SDL2_mixer,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:SDL2_image::SDL2_image,INTERFACE_INCLUDE_DIRECTORIES>)
# On desktop Linux SDL2 itself is opened on its first call (engine/platform/SdlLibrary.cpp): a
# windowless run then never loads it nor the fifty libraries it binds at start.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT ANDROID)
  option(FF_LAZY_SDL "Open SDL2 on its first call instead of linking it" ON)
else()
  set(FF_LAZY_SDL OFF)
endif()
if(FF_LAZY_SDL)
  target_include_directories(ff_deps SYSTEM INTERFACE $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(ff_deps INTERFACE $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_COMPILE_DEFINITIONS>)
else()
  target_link_libraries(ff_deps INTERFACE SDL2::SDL2)
endif()
target_link_libraries(ff_deps INTERFACE
  SQLite::SQLite3 nlohmann_json::nlohmann_json CLI11::CLI11 glm::glm
  ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY}
  Threads::Threads ${CMAKE_DL_LIBS})
target_compile_definitions(ff_deps INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)

# Fonts come from Debian packages and are copied into the assets folder at build time.
set(FF_FONT_LATIN /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf)
set(FF_FONT_CJK /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
function(ff_copy_fonts target dest)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dest}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${FF_FONT_LATIN} ${FF_FONT_CJK} ${dest})
endfunction()
