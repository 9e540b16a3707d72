# Install rules and the Debian package (CPack).
#
#   bin/morphbot                                   the game (finds share/morphbot from its own folder)
#   share/morphbot/                                the assets: build.json, assets.json, input.json, scenes/, prefabs/
#   share/doc/morphbot/                            README.md and docs/ (with the README's images)
#   share/doc/morphbot/copyright                   the licence, in Debian's copyright format
#   share/applications/org.morphbot.Morphbot.desktop          the menu entry
#   share/icons/hicolor/{256x256,64x64}/apps/morphbot.png   the icon, drawn by the game at build time
#   share/metainfo/org.morphbot.Morphbot.metainfo.xml         AppStream metainfo
#   share/man/man6/morphbot.6.gz                   the manual page: --help by help2man, with the
#                                                  sections of packaging/morphbot.h2m
#
# The icon and the manual page are made by running the game that was just built; MB_DESKTOP_FILES=OFF
# leaves them out (for a build machine without Mesa's software renderer or help2man).

# Who makes and answers for the game: the package's maintainer, the copyright holder and the
# AppStream developer all come from here.
set(MB_MAINTAINER_NAME "The Morphbot developers")
set(MB_MAINTAINER_EMAIL "morphbot@localhost")
set(MB_APP_ID org.morphbot.Morphbot)

option(MB_DESKTOP_FILES "Make the icon and the manual page at build time, and install them" ${MB_BUILD_WINDOW})

install(TARGETS morphbot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${MB_INSTALL_DATADIR})
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs DESTINATION ${CMAKE_INSTALL_DOCDIR})  # docs/..., as the README links them
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${MB_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${MB_APP_ID}.metainfo.xml ${CMAKE_BINARY_DIR}/${MB_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${MB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

if(MB_DESKTOP_FILES)
  if(NOT MB_BUILD_WINDOW)
    message(FATAL_ERROR "MB_DESKTOP_FILES needs MB_BUILD_WINDOW (the game draws its icon); turn one off")
  endif()
  find_program(MB_HELP2MAN help2man)
  if(NOT MB_HELP2MAN)
    message(FATAL_ERROR "help2man makes the manual page: install it (scripts/install-deps.sh) or set -DMB_DESKTOP_FILES=OFF")
  endif()
  set(icon_outputs)
  foreach(size 256 64)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/morphbot.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
              $<TARGET_FILE:morphbot> --assets ${CMAKE_SOURCE_DIR}/assets --scene icon --frames 2
              --window-size ${size}x${size} --memory-prefs --screenshot ${png}
      DEPENDS morphbot ${CMAKE_SOURCE_DIR}/assets/scenes/icon.json ${CMAKE_SOURCE_DIR}/assets/prefabs/robot.json
      COMMENT "Drawing the ${size}x${size} icon"
      VERBATIM)
    list(APPEND icon_outputs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()

  set(man ${CMAKE_BINARY_DIR}/man/morphbot.6)
  add_custom_command(
    OUTPUT ${man}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${MB_HELP2MAN} --no-info --section 6 --name "3D mission game with a robot that turns into a beast or a car"
            --include ${CMAKE_SOURCE_DIR}/packaging/morphbot.h2m --output ${man} $<TARGET_FILE:morphbot>
    COMMAND gzip -9nf ${man}
    DEPENDS morphbot ${CMAKE_SOURCE_DIR}/packaging/morphbot.h2m
    COMMENT "Making the manual page from --help"
    VERBATIM)
  install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  add_custom_target(desktop_files ALL DEPENDS ${icon_outputs} ${man}.gz)
endif()

# The Debian package: `cpack --config build/release/CPackConfig.cmake` (scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morphbot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${MB_MAINTAINER_NAME}")
set(CPACK_PACKAGE_CONTACT "${MB_MAINTAINER_NAME} <${MB_MAINTAINER_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D mission game with a robot that turns into a beast or a car")
set(CPACK_PACKAGE_DESCRIPTION "Morphbot is a single-player 3D mission game: a robot that turns into a beast
or a car parks vehicles in zones, loads and carries cars, collects vehicles,
destroys enemy sentries and races the level timer in one city. Keyboard and
mouse, gamepad and touch.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages come from the executable's shared libraries (dpkg-shlibdeps); the UI font
# is read from its Debian path, and GL needs a driver (Mesa's software one at the least).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl-mesa0, libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)
