# Checks that the sources include down the layers only:
#   main -> play -> screens -> assets -> platform,
# that a host (a folder under src/platform) includes only the platform and
# itself, that only the programs use their helpers (src/program), that only the desktop host includes SDL and only the browser host
# Emscripten. The programs (src/*.cpp and the tools) join the layers and
# hosts and are left alone.
#
#   cmake -DROOT=<tree> [-DEXPECT=<n>] -P check_layers.cmake
#
# ROOT holds src/. Every wrong include is printed; the
# check fails when there is any, or, given EXPECT, when their number is not
# EXPECT (how the check's own test shows that it catches breaks).

cmake_minimum_required(VERSION 3.16)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<tree> [-DEXPECT=<n>] -P check_layers.cmake")
endif()

get_filename_component(ROOT "${ROOT}" ABSOLUTE)

# The layer of a file, from its path relative to ROOT: platform, host-<name>,
# assets, screens, play, program (the programs' own helpers) or main; empty for files the check leaves alone.
function(layer_of path out)
  if(path MATCHES "^src/platform/([^/]+)/")
    set(layer "host-${CMAKE_MATCH_1}")
  elseif(path MATCHES "^src/platform/[^/]+$")
    set(layer platform)
  elseif(path MATCHES "^src/(assets|screens|play|program)/")
    set(layer ${CMAKE_MATCH_1})
  elseif(path MATCHES "^src/[^/]+$")
    set(layer main)
  else()
    set(layer "")
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# What each layer may include, besides itself.
set(below_platform "")
set(below_assets platform)
set(below_screens platform assets)
set(below_play platform assets screens)
set(below_program platform)

set(breaks 0)
file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/src/*.h" "${ROOT}/src/*.cpp")
if(NOT files)
  message(FATAL_ERROR "no sources under ${ROOT}/src")
endif()
list(SORT files)
foreach(file IN LISTS files)
  layer_of("${file}" from)
  if(from STREQUAL "")
    continue()
  endif()
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    set(why "")
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(included "${CMAKE_MATCH_1}")
      layer_of("src/${included}" to)
      if(to STREQUAL "" OR to STREQUAL from OR from STREQUAL "main")
        # a local header, its own layer, or the program, which joins them all
      elseif(to MATCHES "^host-")
        if(from STREQUAL "platform")
          set(why "the platform includes a host")
        elseif(from MATCHES "^host-")
          set(why "a host includes another host")
        else()
          set(why "${from} includes a host")
        endif()
      elseif(from MATCHES "^host-")
        if(NOT to STREQUAL "platform")
          set(why "a host includes game code (${to})")
        endif()
      elseif(DEFINED below_${from})
        if(NOT to IN_LIST below_${from})
          set(why "${from} includes ${to}, which is not below it")
        endif()
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<(SDL[^>]*)>")
      if(NOT from STREQUAL "host-sdl")
        set(why "SDL outside the desktop host")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<(emscripten[^>]*)>")
      if(NOT from STREQUAL "host-web")
        set(why "Emscripten outside the browser host")
      endif()
    endif()
    if(why)
      string(STRIP "${line}" line)
      message("${file}: ${line}: ${why}")
      math(EXPR breaks "${breaks} + 1")
    endif()
  endforeach()
endforeach()

if(DEFINED EXPECT)
  if(NOT breaks EQUAL EXPECT)
    message(FATAL_ERROR "${breaks} wrong includes found, ${EXPECT} expected")
  endif()
elseif(breaks GREATER 0)
  message(FATAL_ERROR "${breaks} includes go the wrong way across the layers")
endif()
