# The installed layout: programs in bin/, read-only data in share/ledsmith, and the desktop's
# pieces (menu entry, icons, the *.led file type); and the Debian package built from it.
include(GNUInstallDirs)

install(DIRECTORY data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ledsmith PATTERN desktop EXCLUDE)
install(FILES data/desktop/ledsmith.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/desktop/ledsmith.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES data/icons/logo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ledsmith.svg)

# PNG icons at the hicolor sizes, drawn from the SVG by the build (a fuzz build has no plain
# executables to run).
if(NOT LEDSMITH_BUILD_FUZZ)
  set(LEDSMITH_ICON_SIZES 16 22 24 32 48 64 128 256)
  set(LEDSMITH_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
  add_executable(ledsmith_render_icons ${CMAKE_SOURCE_DIR}/tools/render_icons.cpp)
  target_link_libraries(ledsmith_render_icons PRIVATE Qt6::Svg Qt6::Gui ledsmith_warnings)
  set_target_properties(ledsmith_render_icons PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  set(pngs)
  foreach(size ${LEDSMITH_ICON_SIZES})
    list(APPEND pngs ${LEDSMITH_ICON_DIR}/${size}x${size}/apps/ledsmith.png)
  endforeach()
  add_custom_command(OUTPUT ${pngs}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:ledsmith_render_icons> ${CMAKE_SOURCE_DIR}/data/icons/logo.svg ${LEDSMITH_ICON_DIR}
            ledsmith ${LEDSMITH_ICON_SIZES}
    DEPENDS ledsmith_render_icons ${CMAKE_SOURCE_DIR}/data/icons/logo.svg
    COMMENT "Drawing the application icon at the hicolor sizes")
  add_custom_target(ledsmith_icons ALL DEPENDS ${pngs})
  install(DIRECTORY ${LEDSMITH_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()

# A fast check of the installed copy: layout, --version, and a compile that writes only to the
# user's data folder.
if(LEDSMITH_BUILD_TESTS AND NOT LEDSMITH_BUILD_FUZZ)
  add_test(NAME install_layout
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(install_layout PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endif()

# cpack -G DEB: a package for Debian 12 whose dependencies come from the programs' libraries
# (dpkg-shlibdeps) and the list below: Qt's plugins the programs load at run time and the font
# faces the substitution table names first (src/render/fonts.cpp), so that a project compiles to
# the same bytes as on a machine set up with scripts/setup-debian.sh.
set(CPACK_PACKAGE_NAME ledsmith)
set(CPACK_PACKAGE_VENDOR "LedSmith")
set(CPACK_PACKAGE_CONTACT "LedSmith maintainers <ledsmith@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor and loader for LED signs driven by a controller card")
set(CPACK_PACKAGE_DESCRIPTION "LedSmith edits programs of subtitles, image-text pages, clocks and dials for
single-, dual- and three-colour LED signs, previews them, compiles them into the controller
card's files and sends them over a serial line or on a USB stick. It brings the editor
(ledsmith), the command line (ledsmith-cli) and the preview player (ledsmith-player).")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6svg6, qt6-image-formats-plugins, fonts-wqy-zenhei, fonts-arphic-uming, fonts-dejavu-core, fonts-liberation2")
# Qt's own texts in Chinese; without them its dialog buttons stay English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n")
include(CPack)
