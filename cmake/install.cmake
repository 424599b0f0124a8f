# What `cmake --install` puts under the prefix, and the Debian package that
# `cpack -G DEB` makes of it:
#   bin/fiscora, bin/fiscora-forms     the programs
#   share/fiscora/form.pak             the form package (found from bin/ as ../share/fiscora)
#   share/man/man1/fiscora.1.gz, fiscora-forms.1.gz
#   share/bash-completion/completions/fiscora (fiscora-forms a link to it)
#   share/applications/fiscora.desktop
#   share/doc/fiscora/copyright, changelog.Debian.gz
#   share/lintian/overrides/fiscora
include(GNUInstallDirs)

install(TARGETS fiscora fiscora-forms RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The package is data, the same on every architecture.
get_target_property(form_package_file fiscora_form_pak FISCORA_PACKAGE_FILE)
install(FILES ${form_package_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/fiscora)

# The package's maintainer, "Name <address>": the Debian tools' DEBFULLNAME
# and DEBEMAIL when both are set at the first configuration.
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(maintainer_default "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(maintainer_default "FISCORA 92 developers <fiscora92@example.org>")
endif()
set(FISCORA_MAINTAINER "${maintainer_default}" CACHE STRING
    "Maintainer of the Debian package, as Name <address>")
# The Debian revision of the package; the upstream version is the project's.
set(FISCORA_DEB_RELEASE 1)
set(FISCORA_DEB_VERSION ${PROJECT_VERSION}-${FISCORA_DEB_RELEASE})

# Manual pages and the changelog are installed compressed (gzip -9n).
find_program(FISCORA_GZIP gzip REQUIRED)
set(dist ${CMAKE_BINARY_DIR}/dist)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.Debian.in ${dist}/changelog.Debian @ONLY)
set(compressed "")
foreach(source ${CMAKE_SOURCE_DIR}/man/fiscora.1 ${CMAKE_SOURCE_DIR}/man/fiscora-forms.1 ${dist}/changelog.Debian)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${dist}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -DGZIP=${FISCORA_GZIP} -DIN=${source} -DOUT=${dist}/${name}.gz
            -P ${CMAKE_SOURCE_DIR}/cmake/gzip_file.cmake
    DEPENDS ${source} ${CMAKE_SOURCE_DIR}/cmake/gzip_file.cmake
    COMMENT "Compressing ${name}"
    VERBATIM)
  list(APPEND compressed ${dist}/${name}.gz)
endforeach()
add_custom_target(fiscora_dist_files ALL DEPENDS ${compressed})

install(FILES ${dist}/fiscora.1.gz ${dist}/fiscora-forms.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${dist}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/fiscora)
# bash-completion loads a command's completion from the file of its name.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/fiscora.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME fiscora)
file(CREATE_LINK fiscora ${dist}/fiscora-forms SYMBOLIC)
install(FILES ${dist}/fiscora-forms DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/fiscora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME fiscora)

# cpack builds only what is installed, in parallel and with the build's
# output shown (cpack_build.cmake), instead of all of `all`, tests
# included, on one core and silently.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CPACK_FISCORA_BUILD_DIR ${CMAKE_BINARY_DIR})
set(CPACK_FISCORA_BUILD_TARGETS fiscora fiscora-forms fiscora_form_pak fiscora_dist_files)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/cpack_build.cmake)

set(CPACK_PACKAGE_NAME fiscora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "1992 US federal income tax return on a text terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "FISCORA 92 prepares a 1992 United States federal income tax return,
Form 1040 with Schedules A, B and D, on a full-screen text terminal. The
source data is typed into screen pages in five sections; the program
computes the return by the 1992 rules, shows the filled-in forms in a
scrolling window and prints transfer copies, as text or PDF.

fiscora-forms prints or lists the forms of saved returns without the
screen, for scripts.")
set(CPACK_PACKAGE_CONTACT "${FISCORA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FISCORA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${FISCORA_DEB_RELEASE})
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
