# Install layout and the Debian package. An install is relocatable: the executable finds its assets
# in ../share/forest-factory, so `cmake --install --prefix P` and the package's /usr both work.
include(GNUInstallDirs)

set(FF_INSTALL_ASSETS share/forest-factory)
set(FF_ICON_SVG ${CMAKE_SOURCE_DIR}/dist/linux/forest-factory.svg)
set(FF_DESKTOP_FILE ${CMAKE_SOURCE_DIR}/dist/linux/forest-factory.desktop)
set(FF_ICON_SIZES 48 64 128 256)

install(TARGETS forest-factory RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${FF_INSTALL_ASSETS})
install(FILES ${FF_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${FF_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Fixed-size PNGs for menus and docks that do not draw SVG icons.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(FF_ICON_PNGS)
foreach(size IN LISTS FF_ICON_SIZES)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/forest-factory.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${FF_ICON_SVG}
    DEPENDS ${FF_ICON_SVG}
    COMMENT "Rendering the ${size}px icon")
  list(APPEND FF_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(ff_icons ALL DEPENDS ${FF_ICON_PNGS})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME forest-factory)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Forest Factory")
set(CPACK_PACKAGE_CONTACT "Forest Factory developers <forest-factory@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle factory game in an endless forest")
set(CPACK_PACKAGE_DESCRIPTION
    "Steer a harvester platform through an endless forest, turn felled trees into wood, run it\n\
through up to ten machines stacked on the platform and sell the products. A single-player idle\n\
game made for phones, playable on the desktop with the mouse as the finger.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries (SQLite, Recast/Detour) come from dpkg-shlibdeps; SDL2 is opened on its
# first call, GL at run time by SDL, the mixer by the audio device, the image part by the sprite
# atlas, and the fonts are data, so those are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libsdl2-mixer-2.0-0, libsdl2-image-2.0-0, libgl1, libegl1, libgl1-mesa-dri, fonts-roboto-unhinted, fonts-wqy-microhei")
# No maintainer scripts: installing and removing touch only /usr, never a player's save folder.
include(CPack)
