# What `cmake --install` lays out and how CPack makes the Debian package.
#   bin/tavix, bin/tavix-cli
#   share/tavix/              ElementList.dat, the default .dat files, help/,
#                             Template/ (the shipped templates)
#   share/icons/hicolor/      the application icon, SVG and PNG sizes
#   share/applications/       tavix.desktop
# The programs find share/tavix from their own folder (TAVIX_DATA_FROM_BIN),
# so any prefix works.
install(TARGETS tavix tavix-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${TAVIX_INSTALL_DATADIR}
  PATTERN CMakeLists.txt EXCLUDE)

set(_icons ${CMAKE_CURRENT_LIST_DIR}/icons)
install(FILES ${_icons}/tavix.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(_size IN ITEMS 16 22 24 32 48 64 128 256)
  install(FILES ${_icons}/tavix-${_size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps RENAME tavix.png)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tavix.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavix)
set(CPACK_PACKAGE_VENDOR "Tavix")
set(CPACK_PACKAGE_CONTACT "Tavix maintainers <maintainers@tavix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "source editor for web pages, made for Japanese web authors")
set(CPACK_PACKAGE_DESCRIPTION "Tavix edits the HTML, CSS and JavaScript source of web pages in \
Shift_JIS, EUC-JP, JIS and UTF-8, with tag colouring, completion and a grammar check.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
# The shared libraries' packages come from dpkg-shlibdeps; what the program
# loads at run time by name is declared here: the Japanese font its window
# is laid out for, the process the preview's browser runs in, and Qt's own
# Japanese texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic, libqt6webenginecore6-bin")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
