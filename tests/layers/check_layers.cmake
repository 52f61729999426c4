# Checks that the sources include down the layers only. The game's own
# routines: play -> screens -> assets -> pc (the emulated PC). Beside them:
#   pc      the emulated PC, which knows the hosts only by the Host interface
#           (host/host.h, host/picture.h);
#   host    what every host shares, over the PC; each host (a folder under
#           src/host) includes only that, the PC and itself;
#   replay  replays, over the PC and beside the hosts;
#   port    what the port adds (practice, level codes, views), over the game;
#   run     the run module the front ends share, over all of these but the
#           hosts themselves;
#   main    the front ends (src/*.cpp), which join everything.
# Only the desktop host includes SDL and only the browser host Emscripten.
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

# The layer of a file, from its path relative to ROOT: pc, host, host-<name>,
# replay, assets, screens, play, port, run or main; empty for files the check
# leaves alone.
function(layer_of path out)
  if(path MATCHES "^src/host/([^/]+)/")
    set(layer "host-${CMAKE_MATCH_1}")
  elseif(path MATCHES "^src/(pc|host|replay|assets|screens|play|port|run)/[^/]+$")
    set(layer ${CMAKE_MATCH_1})
  elseif(path MATCHES "^src/[^/]+$")
    set(layer main)
  else()
    set(layer "")
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# The Host interface, which the PC and the game may know.
set(host_interface host/host.h host/picture.h)

# What each layer may include, besides itself (and the Host interface).
set(below_pc "")
set(below_host pc)
set(below_replay pc host)
set(below_assets pc)
set(below_screens pc assets)
set(below_play pc assets screens)
set(below_port pc host replay assets screens play)
set(below_run pc host replay assets screens play port)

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
        # a local header, its own layer, or a front end, which joins them all
      elseif(to MATCHES "^host-")
        if(from MATCHES "^host-")
          set(why "a host includes another host")
        else()
          set(why "${from} includes a host")
        endif()
      elseif(from MATCHES "^host-")
        if(NOT to STREQUAL "host" AND NOT to STREQUAL "pc")
          set(why "a host includes ${to}")
        endif()
      elseif(included IN_LIST host_interface)
        # the Host interface, which the PC and everything above it may know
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
