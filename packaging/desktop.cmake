# The desktop files: the menu entry, the icons, the software-centre metadata
# and the manual pages, installed with the programs. Included by
# CMakeLists.txt after the install rules of the programs and the data.

# One ID for the metadata, the menu entry and the icons (the menu entry's file
# name is the ID), kept for good: software centres know the game by it.
set(VT3_APP_ID org.vasktrolmy.vt3)

# --- the releases, from CHANGELOG.md --------------------------------------------
# Every "## VERSION - DATE" heading is a release; the text under it, made of
# paragraphs and "- " lists, is its description. The first one must be this
# build's version.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md)
file(READ ${CMAKE_SOURCE_DIR}/CHANGELOG.md vt3_changelog)
string(REPLACE "\r" "" vt3_changelog "${vt3_changelog}")

# Appends the XML of one block of text (a paragraph or a list item) to the
# variable named by out_var.
function(vt3_release_block out_var kind text)
  string(STRIP "${text}" text)
  if(text STREQUAL "")
    return()
  endif()
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "`" "" text "${text}")
  string(REGEX REPLACE "  +" " " text "${text}")
  if(kind STREQUAL "li")
    set(${out_var} "${${out_var}}          <li>${text}</li>\n" PARENT_SCOPE)
  else()
    set(${out_var} "${${out_var}}        <p>${text}</p>\n" PARENT_SCOPE)
  endif()
endfunction()

set(VT3_RELEASES "")
set(vt3_release "")         # the version of the release being read
set(vt3_description "")     # its description so far
set(vt3_block "")           # the paragraph or list item being read
set(vt3_block_kind "")      # p or li
set(vt3_in_list FALSE)
# Line by line (not as a CMake list: a list would split at semicolons and
# group at brackets); a last heading "## end" closes the last release.
string(APPEND vt3_changelog "\n## end\n")
while(TRUE)
  string(FIND "${vt3_changelog}" "\n" end)
  if(end LESS 0)
    break()
  endif()
  string(SUBSTRING "${vt3_changelog}" 0 ${end} line)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${vt3_changelog}" ${end} -1 vt3_changelog)
  set(block_ends FALSE)
  if(line MATCHES "^## " OR line STREQUAL "" OR line MATCHES "^- ")
    set(block_ends TRUE)
  endif()
  if(block_ends AND NOT vt3_block STREQUAL "")
    if(vt3_block_kind STREQUAL "li" AND NOT vt3_in_list)
      string(APPEND vt3_description "        <ul>\n")
      set(vt3_in_list TRUE)
    elseif(vt3_block_kind STREQUAL "p" AND vt3_in_list)
      string(APPEND vt3_description "        </ul>\n")
      set(vt3_in_list FALSE)
    endif()
    vt3_release_block(vt3_description ${vt3_block_kind} "${vt3_block}")
    set(vt3_block "")
  endif()
  if(line MATCHES "^## ")
    if(vt3_in_list)
      string(APPEND vt3_description "        </ul>\n")
      set(vt3_in_list FALSE)
    endif()
    if(NOT vt3_release STREQUAL "")
      string(APPEND VT3_RELEASES
        "    <release version=\"${vt3_release}\" date=\"${vt3_release_date}\">\n"
        "      <description>\n${vt3_description}      </description>\n"
        "    </release>\n")
    endif()
    set(vt3_description "")
    set(vt3_release "")
    if(line STREQUAL "## end")
      break()
    endif()
    if(NOT line MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
      message(FATAL_ERROR "CHANGELOG.md: '${line}' is not a '## VERSION - YYYY-MM-DD' heading")
    endif()
    set(vt3_release ${CMAKE_MATCH_1})
    set(vt3_release_date ${CMAKE_MATCH_2})
    if(NOT DEFINED VT3_RELEASE_DATE)
      if(NOT vt3_release STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "CHANGELOG.md starts with release ${vt3_release}, "
                            "but this is version ${PROJECT_VERSION}: add its entry")
      endif()
      set(VT3_RELEASE_DATE ${vt3_release_date})
    endif()
  elseif(NOT vt3_release STREQUAL "" AND NOT line STREQUAL "")
    if(line MATCHES "^- (.*)")
      set(vt3_block "${CMAKE_MATCH_1}")
      set(vt3_block_kind li)
    elseif(vt3_block STREQUAL "")
      set(vt3_block "${line}")
      set(vt3_block_kind p)
    else()
      string(APPEND vt3_block " ${line}")
    endif()
  endif()
endwhile()
if(NOT DEFINED VT3_RELEASE_DATE)
  message(FATAL_ERROR "CHANGELOG.md has no release")
endif()

# --- where things go ----------------------------------------------------------------
# Full paths, for the manual pages' FILES section.
if(IS_ABSOLUTE "${VT3_INSTALL_DATADIR}")
  set(VT3_INSTALLED_DATA_PATH "${VT3_INSTALL_DATADIR}")
else()
  set(VT3_INSTALLED_DATA_PATH "${CMAKE_INSTALL_PREFIX}/${VT3_INSTALL_DATADIR}")
endif()
set(VT3_DESKTOP_DIR ${CMAKE_BINARY_DIR}/desktop)

# --- the metadata and the manual pages: filled in from the release -------------------
configure_file(packaging/${VT3_APP_ID}.metainfo.xml.in
               ${VT3_DESKTOP_DIR}/${VT3_APP_ID}.metainfo.xml @ONLY)
set(VT3_MANUAL_PAGES vt3.6 vt3-levels.6)
set(vt3_manual_outputs "")
foreach(page IN LISTS VT3_MANUAL_PAGES)
  configure_file(docs/man/${page}.in ${VT3_DESKTOP_DIR}/man/${page} @ONLY)
  # Debian compresses manual pages, with no name or time in the gzip header.
  add_custom_command(
    OUTPUT ${VT3_DESKTOP_DIR}/man/${page}.gz
    COMMAND gzip -9nkf ${VT3_DESKTOP_DIR}/man/${page}
    DEPENDS ${VT3_DESKTOP_DIR}/man/${page}
    VERBATIM)
  list(APPEND vt3_manual_outputs ${VT3_DESKTOP_DIR}/man/${page}.gz)
endforeach()

# --- the icons: drawn from the ball at build time ---------------------------------------
set(VT3_ICON_SIZES 16 22 24 32 48 64 128 256)
set(vt3_icon_outputs ${VT3_DESKTOP_DIR}/icons/scalable.svg)
foreach(size IN LISTS VT3_ICON_SIZES)
  list(APPEND vt3_icon_outputs ${VT3_DESKTOP_DIR}/icons/${size}x${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${vt3_icon_outputs}
  COMMAND vt3-icons ${CMAKE_SOURCE_DIR}/data/ball.gfx ${VT3_DESKTOP_DIR}/icons ${VT3_ICON_SIZES}
  DEPENDS vt3-icons ${CMAKE_SOURCE_DIR}/data/ball.gfx
  COMMENT "Drawing the icons from the ball"
  VERBATIM)
add_custom_target(vt3-desktop-files ALL DEPENDS ${vt3_icon_outputs} ${vt3_manual_outputs})

# --- install -----------------------------------------------------------------------------
install(FILES packaging/${VT3_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VT3_DESKTOP_DIR}/${VT3_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS VT3_ICON_SIZES)
  install(FILES ${VT3_DESKTOP_DIR}/icons/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${VT3_APP_ID}.png)
endforeach()
install(FILES ${VT3_DESKTOP_DIR}/icons/scalable.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${VT3_APP_ID}.svg)
install(FILES ${vt3_manual_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
