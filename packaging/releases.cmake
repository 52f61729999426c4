# The releases, read from CHANGELOG.md: every "## VERSION - YYYY-MM-DD"
# heading is one, and the paragraphs and "- " list items under it are its
# notes. The first must be this build's version; its date is the release date.
#
# Sets VT3_RELEASE_DATE and VT3_RELEASE_VERSIONS (newest first) and, for
# each version V and each of its notes I (0, 1, ...):
#   vt3_release_V_date, vt3_release_V_notes (the count),
#   vt3_release_V_note_I_kind (p or li), vt3_release_V_note_I_text.

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md)
file(READ ${CMAKE_SOURCE_DIR}/CHANGELOG.md vt3_changelog)
string(REPLACE "\r" "" vt3_changelog "${vt3_changelog}")

set(VT3_RELEASE_VERSIONS "")
set(vt3_version "")     # the release being read
set(vt3_note "")        # the note being read
set(vt3_note_kind "")
# Line by line (not as a CMake list: a list would split at semicolons and
# group at brackets); a last heading "## end" ends the last release.
string(APPEND vt3_changelog "\n## end\n")
while(TRUE)
  string(FIND "${vt3_changelog}" "\n" end)
  if(end LESS 0)
    break()
  endif()
  string(SUBSTRING "${vt3_changelog}" 0 ${end} line)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${vt3_changelog}" ${end} -1 vt3_changelog)

  # A heading, a blank line or a new list item ends the note before it.
  if((line MATCHES "^## " OR line STREQUAL "" OR line MATCHES "^- ") AND NOT vt3_note STREQUAL "")
    string(REGEX REPLACE "  +" " " vt3_note "${vt3_note}")
    string(STRIP "${vt3_note}" vt3_note)
    set(i ${vt3_release_${vt3_version}_notes})
    set(vt3_release_${vt3_version}_note_${i}_kind ${vt3_note_kind})
    set(vt3_release_${vt3_version}_note_${i}_text "${vt3_note}")
    math(EXPR vt3_release_${vt3_version}_notes "${i} + 1")
    set(vt3_note "")
  endif()

  if(line MATCHES "^## ")
    if(line STREQUAL "## end")
      break()
    endif()
    if(NOT line MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
      message(FATAL_ERROR "CHANGELOG.md: '${line}' is not a '## VERSION - YYYY-MM-DD' heading")
    endif()
    set(vt3_version ${CMAKE_MATCH_1})
    if(vt3_version IN_LIST VT3_RELEASE_VERSIONS)
      message(FATAL_ERROR "CHANGELOG.md: release ${vt3_version} twice")
    endif()
    list(APPEND VT3_RELEASE_VERSIONS ${vt3_version})
    set(vt3_release_${vt3_version}_date ${CMAKE_MATCH_2})
    set(vt3_release_${vt3_version}_notes 0)
  elseif(NOT vt3_version STREQUAL "" AND NOT line STREQUAL "")
    if(line MATCHES "^- (.*)")
      set(vt3_note "${CMAKE_MATCH_1}")
      set(vt3_note_kind li)
    elseif(vt3_note STREQUAL "")
      set(vt3_note "${line}")
      set(vt3_note_kind p)
    else()
      string(APPEND vt3_note " ${line}")
    endif()
  endif()
endwhile()

if(NOT VT3_RELEASE_VERSIONS)
  message(FATAL_ERROR "CHANGELOG.md has no release")
endif()
foreach(vt3_version IN LISTS VT3_RELEASE_VERSIONS)
  if(vt3_release_${vt3_version}_notes EQUAL 0)
    message(FATAL_ERROR "CHANGELOG.md: release ${vt3_version} says nothing of what changed")
  endif()
endforeach()
list(GET VT3_RELEASE_VERSIONS 0 vt3_version)
if(NOT vt3_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md starts with release ${vt3_version}, "
                      "but this is version ${PROJECT_VERSION}: add its entry")
endif()
set(VT3_RELEASE_DATE ${vt3_release_${vt3_version}_date})
