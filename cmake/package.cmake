# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh) makes
# vellumark_<version>_amd64.deb of what `cmake --install` installs, with the package's own
# documents below: the manual pages, the AppStream description, the copyright file (the editor
# component's own taken from its source package) and the changelog.
set(VELLUMARK_COMPONENT_SOURCE ${CMAKE_SOURCE_DIR}/third_party/qscintilla/qscintilla2-2.13.3+dfsg)
set(VELLUMARK_PACKAGE_DOCS ${CMAKE_BINARY_DIR}/package)

# Manual pages and the changelog are installed compressed, as Debian's policy has them.
find_program(GZIP_PROGRAM gzip REQUIRED)
configure_file(resources/debian/changelog.in ${VELLUMARK_PACKAGE_DOCS}/changelog @ONLY)
set(VELLUMARK_GZIPPED)
foreach(source IN ITEMS resources/vellumark.1 resources/vellumark-check.1 ${VELLUMARK_PACKAGE_DOCS}/changelog)
  get_filename_component(name ${source} NAME)
  get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
  add_custom_command(OUTPUT ${VELLUMARK_PACKAGE_DOCS}/${name}.gz
                     COMMAND ${GZIP_PROGRAM} -9n -c ${path} > ${VELLUMARK_PACKAGE_DOCS}/${name}.gz
                     DEPENDS ${path} VERBATIM)
  list(APPEND VELLUMARK_GZIPPED ${VELLUMARK_PACKAGE_DOCS}/${name}.gz)
endforeach()
add_custom_target(vellumark_package_docs ALL DEPENDS ${VELLUMARK_GZIPPED})

file(READ ${VELLUMARK_COMPONENT_SOURCE}/debian/copyright QSCINTILLA_COPYRIGHT)
file(STRINGS ${VELLUMARK_COMPONENT_SOURCE}/debian/changelog QSCINTILLA_CHANGELOG_TOP LIMIT_COUNT 1)
string(REGEX REPLACE "^[^(]*\\(([^)]*)\\).*" "\\1" QSCINTILLA_DEBIAN_VERSION "${QSCINTILLA_CHANGELOG_TOP}")
configure_file(resources/debian/copyright.in ${VELLUMARK_PACKAGE_DOCS}/copyright @ONLY)

install(FILES ${VELLUMARK_PACKAGE_DOCS}/vellumark.1.gz ${VELLUMARK_PACKAGE_DOCS}/vellumark-check.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES resources/org.vellumark.vellumark.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VELLUMARK_PACKAGE_DOCS}/copyright ${VELLUMARK_PACKAGE_DOCS}/changelog.gz README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vellumark)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellumark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_CONTACT "The Vellumark developers <vellumark@example.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link are found by dpkg-shlibdeps; what they run or read besides:
# the XML catalog's DTDs for Validate, the desktop's opener for Preview, a fixed-pitch font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "w3c-sgml-lib, xdg-utils")
# The Java-based checker and PHP's own check run when these are there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "default-jre-headless, php-cli, fonts-dejavu-core")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "source editor for hand-written HTML, CSS and PHP")
set(CPACK_PACKAGE_DESCRIPTION "Vellumark is a desktop source editor for people who write HTML, CSS and PHP
by hand and want the markup typed for them: tabs of syntax-coloured
documents kept byte for byte, a tool panel of one-click snippets, small
dialogs that each build one HTML element from fields, a colour tool, a
replace dialog, a find bar, templates, offline validation, recovery copies
of unsaved documents and a preview in the default browser.")
include(CPack)
