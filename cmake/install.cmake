# What `cmake --install` puts under the prefix, and the Debian package that
# `cpack -G DEB` makes of it:
#   bin/fiscora, bin/fiscora-forms     the programs
#   share/fiscora/form.pak             the form package (found from bin/ as ../share/fiscora)
#   share/man/man1/fiscora.1, fiscora-forms.1
include(GNUInstallDirs)

install(TARGETS fiscora fiscora-forms RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The package is data, the same on every architecture.
get_target_property(form_package_file fiscora_form_pak FISCORA_PACKAGE_FILE)
install(FILES ${form_package_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/fiscora)
install(FILES ${CMAKE_SOURCE_DIR}/man/fiscora.1 ${CMAKE_SOURCE_DIR}/man/fiscora-forms.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME fiscora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "1992 U.S. federal income tax return (Form 1040, Schedules A, B, D) on a text terminal")
set(CPACK_PACKAGE_CONTACT "FISCORA 92 maintainers <fiscora@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Depends comes from the libraries the programs link (dpkg-shlibdeps), and
# the font that PDF printouts are set in, which is found at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
