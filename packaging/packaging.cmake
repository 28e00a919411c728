# Installing Pelverin (`make install`, `cmake --install`) and its Debian
# package (`make deb`, CPack's DEB generator over the same install rules).
#
#   bin/pelverin
#   share/pelverin/PRCODES.DBF, PRCODES.NTX   found from bin/ by the program
#   share/man/man1/pelverin.1.gz
#   share/doc/pelverin/README.md (the user's), copyright, changelog.Debian.gz
#   share/lintian/overrides/pelverin       under /usr only (the package)
#   share/bash-completion/completions/pelverin, share/zsh/site-functions/
#   _pelverin (vendor-completions under /usr), share/fish/vendor_completions.d/
#   pelverin.fish (and /etc/fish/completions/pelverin.fish under /usr/local)

set(_staged ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_staged})
set(PELVERIN_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/pelverin)
set(PELVERIN_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/pelverin)

# The shipped table's name index, so that the program reuses it and never
# writes into the installed data folder.
add_executable(make_prcodes_index tools/make_prcodes_index.cpp)
target_link_libraries(make_prcodes_index PRIVATE pelverin_platform)
add_custom_command(
  OUTPUT ${_staged}/PRCODES.NTX
  COMMAND make_prcodes_index ${CMAKE_SOURCE_DIR}/data/PRCODES.DBF ${_staged}/PRCODES.NTX
  DEPENDS make_prcodes_index ${CMAKE_SOURCE_DIR}/data/PRCODES.DBF
  VERBATIM)
# Manual page and changelog compressed as Debian wants them (no time stamp).
foreach(_doc doc/pelverin.1 packaging/changelog)
  get_filename_component(_name ${_doc} NAME)
  add_custom_command(
    OUTPUT ${_staged}/${_name}.gz
    COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/${_doc} ${_staged}/${_name}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/${_doc}
    VERBATIM)
endforeach()
# The shell completions, made from the command line's own declarations.
add_executable(make_completions tools/make_completions.cpp)
target_link_libraries(make_completions PRIVATE pelverin_cli)
set(PELVERIN_COMPLETIONS ${_staged}/pelverin ${_staged}/_pelverin ${_staged}/pelverin.fish)
add_custom_command(
  OUTPUT ${PELVERIN_COMPLETIONS}
  COMMAND make_completions ${_staged}
  DEPENDS make_completions
  VERBATIM)
add_custom_target(pelverin_install_files ALL
  DEPENDS ${_staged}/PRCODES.NTX ${_staged}/pelverin.1.gz ${_staged}/changelog.gz
          ${PELVERIN_COMPLETIONS})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS pelverin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The compiler's and the linker's notes say nothing to a user of the program and
# make the package depend on the build machine; dh_strip drops them too.
install(CODE "
  set(_program \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/pelverin\")
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                          \"\${_program}\" RESULT_VARIABLE _failed)
  if(_failed)
    message(FATAL_ERROR \"cannot remove the .comment section of \${_program}\")
  endif()")
install(FILES ${CMAKE_SOURCE_DIR}/data/PRCODES.DBF ${_staged}/PRCODES.NTX
        DESTINATION ${PELVERIN_INSTALL_DATADIR})
install(FILES ${_staged}/pelverin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The completions go where each shell looks under the prefix, which is known
# only when installing: bash-completion reads share/bash-completion/completions
# of every folder of XDG_DATA_DIRS (/usr/local/share and /usr/share unset); zsh
# the site-functions folder of its prefix, and Debian's zsh share/zsh/
# vendor-completions for the packages under /usr; fish share/fish/
# vendor_completions.d under /usr and under each folder of XDG_DATA_DIRS, and
# /etc/fish/completions, its system-wide folder, which is where an install
# under /usr/local puts a second copy for a fish that has no XDG_DATA_DIRS.
install(FILES ${_staged}/pelverin DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${_staged}/pelverin.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
install(CODE "
  set(_zsh site-functions)
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(_zsh vendor-completions)
  endif()
  file(INSTALL \"${_staged}/_pelverin\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/zsh/\${_zsh}\"
       PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr/local\")
    file(INSTALL \"${_staged}/pelverin.fish\" DESTINATION /etc/fish/completions
         PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()")
# The user's README (what the program does and how to use it), not the
# developer's of the sources.
install(FILES ${CMAKE_SOURCE_DIR}/doc/README.md ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${PELVERIN_INSTALL_DOCDIR})
install(FILES ${_staged}/changelog.gz DESTINATION ${PELVERIN_INSTALL_DOCDIR}
        RENAME changelog.Debian.gz)
# lintian's notes on the hints that must stay (each with its reason), for the
# package and any install into /usr; nothing of lintian's under /usr/local.
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    file(INSTALL \"${CMAKE_SOURCE_DIR}/packaging/lintian-overrides\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides\"
         RENAME pelverin PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()")

# The Debian package.
set(PELVERIN_MAINTAINER "Pelverin developers <pelverin@example.org>"
    CACHE STRING "Maintainer field of the Debian package")
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE _arch
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT _arch)
  set(_arch amd64)
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelverin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The Debian revision of this packaging of the release: 2.1-1.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME
    pelverin_${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}_${_arch}.deb)
set(PELVERIN_DEB_FILE ${CMAKE_BINARY_DIR}/${CPACK_DEBIAN_FILE_NAME})
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${_arch})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PELVERIN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links (the C library; the C++ runtime is linked in
# unless PELVERIN_STATIC_CXX_RUNTIME is off) as dpkg-shlibdeps finds them.
# ncursesw (with its libtinfo) is opened with dlopen when the screens start, so
# dpkg-shlibdeps cannot see it: the screens need it, so it is a dependency all
# the same. lp from cups-client is the default printer.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libncursesw6 (>= 6)")
# libcups2 (through cups-client) and libxlsxwriter4 are opened only when the
# spooler routines or --format xlsx need them, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client, libxlsxwriter4")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "interactive text-mode loan calculator with a command line
Pelverin works out loans at an 80 x 25 terminal screen, from a
keyboard-driven main menu: the periodic payment and its amortization
schedule, the balance remaining after a number of payments, a table of
payments for nine amounts against nine rates, the term a chosen payment
pays a loan back in, extra principal payments (drop-ins) and the interest
due over a span of days. Schedules can be viewed in a scrolling table,
charted, printed, written as paged text reports or as Lotus 1-2-3 (WK1)
worksheets, and each result prints a one-page summary.

The same calculators answer without a terminal, for scripts: the
subcommands payment, balance, compare, payback, dropin, interest, rate,
amount and apr write their figures and tables as text, CSV, JSON, the
text report, WK1, an xlsx workbook of formulas that recalculate when an
input changes, or an SVG picture; batch answers a whole CSV or JSON Lines
file of loans in one run, on several threads. Completions for bash, zsh
and fish come with it.")
include(CPack)
