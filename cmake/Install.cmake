# Installing the game like any Linux game: the two programs, the content beside them, a desktop
# entry, AppStream metadata, the icon in the hicolor theme and man pages; and a Debian package
# of the same through CPack. Included at the end of the top-level CMakeLists.txt.

include(GNUInstallDirs)

set(KT_APP_ID com.kitchentower.game)
set(KT_INSTALL_CONTENT_DIR ${CMAKE_INSTALL_DATADIR}/kitchen-tower)

# The installed game finds its content relative to itself, wherever the prefix is.
file(RELATIVE_PATH KT_INSTALLED_CONTENT_RELATIVE "/prefix/${CMAKE_INSTALL_BINDIR}"
     "/prefix/${KT_INSTALL_CONTENT_DIR}")
target_compile_definitions(kt_engine PRIVATE
  KT_INSTALLED_CONTENT_DIR="${KT_INSTALLED_CONTENT_RELATIVE}")

# The icon's PNG sizes are made from its SVG at build time.
find_program(KT_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(KT_GZIP gzip REQUIRED)
set(KT_ICON_SVG ${CMAKE_SOURCE_DIR}/content/art/ui/app_icon.svg)
set(KT_ICON_SIZES 16 24 32 48 64 128 256 512)
set(KT_STAGED ${CMAKE_BINARY_DIR}/install-files)
set(KT_STAGED_FILES)
foreach(size IN LISTS KT_ICON_SIZES)
  set(png ${KT_STAGED}/icons/${size}x${size}/${KT_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KT_STAGED}/icons/${size}x${size}
    COMMAND ${KT_RSVG_CONVERT} --width ${size} --height ${size} --format png
            --output ${png} ${KT_ICON_SVG}
    DEPENDS ${KT_ICON_SVG}
    COMMENT "Icon at ${size}x${size}")
  list(APPEND KT_STAGED_FILES ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${KT_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${KT_APP_ID}.svg)

# Man pages, the changelog and the metadata carry the version; the first two are installed
# compressed.
foreach(page kitchen-tower.6 kitchen-tower-tool.1 changelog)
  configure_file(${CMAKE_SOURCE_DIR}/deploy/linux/${page} ${KT_STAGED}/${page} @ONLY)
  add_custom_command(OUTPUT ${KT_STAGED}/${page}.gz
    COMMAND ${KT_GZIP} -9nf -k ${KT_STAGED}/${page}
    DEPENDS ${KT_STAGED}/${page} ${CMAKE_SOURCE_DIR}/deploy/linux/${page}
    COMMENT "Man page ${page}")
  list(APPEND KT_STAGED_FILES ${KT_STAGED}/${page}.gz)
  string(REGEX MATCH "[0-9]$" section ${page})
  if(section)
    install(FILES ${KT_STAGED}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  else()
    install(FILES ${KT_STAGED}/${page}.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kitchen-tower)
  endif()
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/deploy/linux/${KT_APP_ID}.metainfo.xml
               ${KT_STAGED}/${KT_APP_ID}.metainfo.xml @ONLY)
add_custom_target(kt_install_files ALL DEPENDS ${KT_STAGED_FILES})

install(TARGETS kitchen-tower kitchen-tower-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${KT_INSTALL_CONTENT_DIR}
        PATTERN README.md EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/deploy/linux/${KT_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KT_STAGED}/${KT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/deploy/linux/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kitchen-tower)

# The Debian package: its dependencies are the Debian libraries the programs link, as
# dpkg-shlibdeps finds them, and the fonts the game draws its texts with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kitchen-tower)
set(CPACK_PACKAGE_VENDOR "The Kitchen Tower team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle restaurant game")
set(CPACK_PACKAGE_DESCRIPTION "Kitchen Tower is an idle management game. Kitchen floors cook,
an elevator carries the food up and waiters turn it into cash at the
counter; the restaurant keeps earning while the game is closed.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kitchen Tower team <team@kitchentower.com>")
# Debian's games section is for programs in /usr/games; these install to bin/ like the rest.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
include(CPack)

# The install test installs this very build into a folder of its own and runs it.
if(TARGET install_tests)
  target_compile_definitions(install_tests PRIVATE
    KT_BUILD_DIR="${CMAKE_BINARY_DIR}" KT_CMAKE_COMMAND="${CMAKE_COMMAND}"
    KT_CPACK_COMMAND="${CMAKE_CPACK_COMMAND}" KT_APP_ID="${KT_APP_ID}")
  add_dependencies(install_tests kt_install_files kitchen-tower kitchen-tower-tool)
endif()
