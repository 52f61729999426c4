# The Debian package, made by CPack from the install rules (scripts/package
# configures the build for it: VT3_DEB=ON, prefix /usr, games in games/ and
# their data in share/games/vt3, Debian's build flags). Included by
# CMakeLists.txt after all install rules.

option(VT3_DEB "Install the documents a Debian package needs and set up CPack for it" OFF)
if(NOT VT3_DEB)
  return()
endif()

set(VT3_PACKAGE_MAINTAINER "Vask Trolmy 3 developers <maintainers@vasktrolmy.org>" CACHE STRING
    "The package's maintainer, as Name <address>")
set(VT3_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vt3)

# --- the programs, stripped as Debian strips them: the symbols and the
# compiler's notes go (CPack's own stripping keeps the .comment section).
find_program(VT3_STRIP NAMES strip REQUIRED)
install(CODE "
  foreach(program vt3 vt3-levels)
    execute_process(COMMAND \"${VT3_STRIP}\" --strip-unneeded --remove-section=.comment
                            --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VT3_INSTALL_BINDIR}/\${program}\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()")

# --- /usr/share/doc/vt3: the copyright and the changelog, in Debian's formats -------
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${VT3_DOC_DIR})
# What lintian would ask about and is right as it is (the file says why).
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME vt3)

# The changelog of a package made upstream is Debian's changelog.gz: one
# entry per release of CHANGELOG.md, its notes as items wrapped at 78 columns.
set(vt3_debian_changelog "")
foreach(version IN LISTS VT3_RELEASE_VERSIONS)
  string(APPEND vt3_debian_changelog "vt3 (${version}) unstable; urgency=medium\n\n")
  math(EXPR last "${vt3_release_${version}_notes} - 1")
  foreach(i RANGE ${last})
    string(REPLACE "`" "" text "${vt3_release_${version}_note_${i}_text}")
    # Split into words as a list; semicolons and brackets would upset it.
    string(REPLACE ";" "<vt3:sc>" text "${text}")
    string(REPLACE "[" "<vt3:lb>" text "${text}")
    string(REPLACE "]" "<vt3:rb>" text "${text}")
    string(REPLACE " " ";" words "${text}")
    set(line "  *")
    set(entry "")
    foreach(word IN LISTS words)
      string(LENGTH "${line} ${word}" length)
      if(length GREATER 78 AND NOT line STREQUAL "  *")
        string(APPEND entry "${line}\n")
        set(line "   ")
      endif()
      string(APPEND line " ${word}")
    endforeach()
    string(APPEND entry "${line}\n")
    string(REPLACE "<vt3:sc>" ";" entry "${entry}")
    string(REPLACE "<vt3:lb>" "[" entry "${entry}")
    string(REPLACE "<vt3:rb>" "]" entry "${entry}")
    string(APPEND vt3_debian_changelog "${entry}")
  endforeach()
  execute_process(COMMAND date -u -R -d "${vt3_release_${version}_date} 00:00:00 UTC"
                  OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(APPEND vt3_debian_changelog "\n -- ${VT3_PACKAGE_MAINTAINER}  ${stamp}\n\n")
endforeach()
string(STRIP "${vt3_debian_changelog}" vt3_debian_changelog)
file(WRITE ${CMAKE_BINARY_DIR}/deb/changelog "${vt3_debian_changelog}\n")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/deb/changelog.gz
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/deb/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/deb/changelog ${CMAKE_SOURCE_DIR}/CHANGELOG.md
  VERBATIM)
add_custom_target(vt3-deb-files ALL DEPENDS ${CMAKE_BINARY_DIR}/deb/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/deb/changelog.gz DESTINATION ${VT3_DOC_DIR})

# --- CPack -----------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vt3)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VT3_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game: roll the ball into the goal")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Vask Trolmy 3 is a puzzle game from the DOS days, brought to modern
machines exactly as it played. A ball rolls until something stops it;
you choose only the direction. Drop it into the goal, past walls,
portals, one-way funnels and traps you cannot see. Each goal opens on
one side only.

There are 22 levels in 11 themes, five lives, and a password for every
level. The game shows a sharp 4:3 picture in a window of any size or
fullscreen, and plays the PC speaker's square wave as real sound.

The package also holds vt3-levels, the level designer's tool, which
checks, solves and draws levels with the game's own rules.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vasktrolmy.org/)
# The libraries the programs link, with their versions, by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
include(CPack)
