# The desktop files: the menu entry, the icons, the software-centre metadata
# and the manual pages, installed with the programs. Included by
# CMakeLists.txt after the install rules of the programs and the data.

# One ID for the metadata, the menu entry and the icons (the menu entry's file
# name is the ID), kept for good: software centres know the game by it.
set(VT3_APP_ID org.vasktrolmy.vt3)

# --- the releases, for the metadata: from CHANGELOG.md ---------------------------------
include(${CMAKE_CURRENT_LIST_DIR}/releases.cmake)
set(VT3_RELEASES "")
foreach(version IN LISTS VT3_RELEASE_VERSIONS)
  string(APPEND VT3_RELEASES
    "    <release version=\"${version}\" date=\"${vt3_release_${version}_date}\">\n"
    "      <description>\n")
  set(in_list FALSE)
  set(count ${vt3_release_${version}_notes})
  foreach(i RANGE ${count})
    # One more round than notes, to close a list that ends the release.
    set(kind "")
    if(i LESS count)
      set(kind ${vt3_release_${version}_note_${i}_kind})
      set(text "${vt3_release_${version}_note_${i}_text}")
      string(REPLACE "&" "&amp;" text "${text}")
      string(REPLACE "<" "&lt;" text "${text}")
      string(REPLACE ">" "&gt;" text "${text}")
      string(REPLACE "`" "" text "${text}")
    endif()
    if(in_list AND NOT kind STREQUAL "li")
      string(APPEND VT3_RELEASES "        </ul>\n")
      set(in_list FALSE)
    elseif(kind STREQUAL "li" AND NOT in_list)
      string(APPEND VT3_RELEASES "        <ul>\n")
      set(in_list TRUE)
    endif()
    if(kind STREQUAL "li")
      string(APPEND VT3_RELEASES "          <li>${text}</li>\n")
    elseif(kind STREQUAL "p")
      string(APPEND VT3_RELEASES "        <p>${text}</p>\n")
    endif()
  endforeach()
  string(APPEND VT3_RELEASES "      </description>\n    </release>\n")
endforeach()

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
