# What `cmake --install` puts under the prefix, and the Debian package that
# `cpack -G DEB` makes of it:
#   bin/fiscora, bin/fiscora-forms     the programs
#   share/fiscora/form.pak             the form package (found from bin/ as ../share/fiscora)
#   share/man/man1/fiscora.1, fiscora-forms.1
include(GNUInstallDirs)

install(TARGETS fiscora fiscora-forms RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The package is a program, but one the user never starts: it lives with the data.
install(TARGETS fiscora_form_pak RUNTIME DESTINATION ${CMAKE_INSTALL_DATADIR}/fiscora)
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
# what PDF printouts load when the first one is made, which dpkg-shlibdeps
# cannot see: cairo (with its PDF surface and FreeType fonts), fontconfig
# and the font they are set in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcairo2 (>= 1.16.0), libfontconfig1 (>= 2.12.6), fonts-dejavu-core")
include(CPack)
