# The browser build (emcmake cmake): the game on the browser host, compiled to
# two programs (vt3.js/.wasm, the game alone, and vt3-full.js/.wasm, with the
# practice aids and the replays), the speaker's square wave as a module of
# its own for the audio thread, and the editor's level tool. scripts/web puts
# them beside the page from web/.

# The game is a download: compiled and linked for size (the square wave
# below is smaller as it is), optimised across all its files at the link, and
# without run-time type names (nothing asks a type its name; exceptions keep
# what they need to be caught by type).
set(VT3_WEB_COMPILE_OPTIONS -Oz -flto -fno-rtti)
foreach(library vt3pc vt3host vt3replay vt3game vt3port vt3run)
  target_compile_options(${library} PRIVATE ${VT3_WEB_COMPILE_OPTIONS})
endforeach()

# The game's blocking waits become sleeps that return to the browser
# (Asyncify), and its run-time errors are C++ exceptions: Asyncify works with
# the JavaScript-based exceptions, not with wasm exceptions. Only the
# functions that catch have the code for it (see exception_catchers.py).
target_compile_options(vt3pc PUBLIC -fexceptions)
set(VT3_WEB_IMPORTS vt3_web_sleep vt3_web_save_files vt3_web_wait_restart)
string(REPLACE ";" "," VT3_WEB_IMPORT_LIST "${VT3_WEB_IMPORTS}")

file(GLOB VT3_WEB_SOURCES CONFIGURE_DEPENDS src/host/web/*.cpp)
list(REMOVE_ITEM VT3_WEB_SOURCES ${CMAKE_SOURCE_DIR}/src/host/web/wave_module.cpp)
# Emscripten finds the Closure compiler through its environment; scripts/web
# installs the one of cmake/closure's lockfile.
set(VT3_CLOSURE_COMPILER ${CMAKE_SOURCE_DIR}/cmake/closure/node_modules/.bin/google-closure-compiler
    CACHE FILEPATH "The Closure compiler for the page's runtime")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env EM_CLOSURE_COMPILER=${VT3_CLOSURE_COMPILER})

set(VT3_WEB_LIBRARY ${CMAKE_SOURCE_DIR}/src/host/web/web_host.js)
set(VT3_WEB_FILES ${CMAKE_SOURCE_DIR}/src/host/web/web_files.js)
set(VT3_PAGE_LINK_DEPENDS ${VT3_WEB_LIBRARY} ${VT3_WEB_FILES})
# The smaller of emscripten's allocators: the game allocates little and seldom.
# The runtime goes through the Closure compiler; the page reaches the game's
# files through web_files.js, whose names it keeps. Strings are read with the
# browser's TextDecoder alone, which every browser the page runs in has.
set(VT3_PAGE_LINK_OPTIONS
  -Oz
  -flto
  "SHELL:--closure 1"
  -sMALLOC=emmalloc
  -sALLOW_MEMORY_GROWTH
  -sENVIRONMENT=web
  -sTEXTDECODER=2
  -sEXPORTED_RUNTIME_METHODS=[addRunDependency,removeRunDependency]
  -sINCOMING_MODULE_JS_API=[arguments,preRun,print,printErr,canvas,locateFile,onAbort,instantiateWasm]
  --js-library ${VT3_WEB_LIBRARY}
  --post-js ${VT3_WEB_FILES})

# One of the page's programs, NAME.js and NAME.wasm, from src/page_main.cpp
# on the run module RUN: with FULL 1 it has the practice aids and watches
# and checks replays (the page loads it only for an address with ?replay=
# or with practice turned on), with 0 it is the game alone, the original's,
# which every other visit downloads.
#
# Only the functions that catch an exception have the code for it: they are
# found in the program's objects (cmake/exception_catchers.py).
#
# Asyncify instruments only the functions that can be on the stack when the
# game sleeps: a first link of the same program without Asyncify, with its
# function names, tells which (cmake/asyncify_only.py); the program is linked
# again with that list.
find_program(VT3_LLVM_DIS NAMES llvm-dis-14 llvm-dis REQUIRED)
find_program(VT3_LLVM_AR NAMES llvm-ar-14 llvm-ar REQUIRED)
function(vt3_page_program name run full)
  add_library(${name}-objects OBJECT src/page_main.cpp ${VT3_WEB_SOURCES})
  target_compile_definitions(${name}-objects PRIVATE VT3_VERSION="${PROJECT_VERSION}"
                             VT3_HAVE_WEB=1 VT3_PAGE_FULL=${full})
  target_link_libraries(${name}-objects PUBLIC ${run} vt3port)
  target_compile_options(${name}-objects PRIVATE ${VT3_WEB_COMPILE_OPTIONS})

  set(catchers ${CMAKE_BINARY_DIR}/${name}-catchers.txt)
  set(libraries vt3pc vt3host vt3replay vt3game vt3port ${run})
  list(TRANSFORM libraries REPLACE "(.+)" "$<TARGET_FILE:\\1>" OUTPUT_VARIABLE archives)
  add_custom_command(
    OUTPUT ${catchers}
    COMMAND python3 ${CMAKE_SOURCE_DIR}/cmake/exception_catchers.py ${VT3_LLVM_DIS} ${VT3_LLVM_AR}
            ${catchers} ${archives} $<TARGET_OBJECTS:${name}-objects>
    DEPENDS ${libraries} ${name}-objects $<TARGET_OBJECTS:${name}-objects>
            ${CMAKE_SOURCE_DIR}/cmake/exception_catchers.py
    COMMENT "Finding the functions of ${name} that catch"
    VERBATIM COMMAND_EXPAND_LISTS)
  add_custom_target(${name}-catchers DEPENDS ${catchers})
  set(link_options ${VT3_PAGE_LINK_OPTIONS} -sEXCEPTION_CATCHING_ALLOWED=@${catchers})

  add_executable(${name}-unslept $<TARGET_OBJECTS:${name}-objects>)
  target_link_libraries(${name}-unslept PRIVATE ${name}-objects)
  add_dependencies(${name}-unslept ${name}-catchers)
  # Its runtime is never loaded, and has no Asyncify for the Closure compiler.
  target_link_options(${name}-unslept PRIVATE ${link_options} "SHELL:--closure 0" --profiling-funcs)
  set_property(TARGET ${name}-unslept APPEND PROPERTY LINK_DEPENDS ${VT3_PAGE_LINK_DEPENDS} ${catchers})
  set(only ${CMAKE_BINARY_DIR}/${name}-asyncify-only.txt)
  add_custom_command(
    OUTPUT ${only}
    COMMAND python3 ${CMAKE_SOURCE_DIR}/cmake/asyncify_only.py
            $<TARGET_FILE_DIR:${name}-unslept>/${name}-unslept.wasm ${VT3_WEB_IMPORTS} > ${only}
    DEPENDS ${name}-unslept ${CMAKE_SOURCE_DIR}/cmake/asyncify_only.py
    COMMENT "Finding the functions of ${name} that can sleep"
    VERBATIM)
  add_custom_target(${name}-asyncify-only DEPENDS ${only})

  add_executable(${name} $<TARGET_OBJECTS:${name}-objects>)
  target_link_libraries(${name} PRIVATE ${name}-objects)
  add_dependencies(${name} ${name}-asyncify-only ${name}-catchers)
  target_link_options(${name} PRIVATE ${link_options}
    -sASYNCIFY
    "-sASYNCIFY_IMPORTS=[${VT3_WEB_IMPORT_LIST}]"
    -sASYNCIFY_ONLY=@${only}
    -sASYNCIFY_STACK_SIZE=65536)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${VT3_PAGE_LINK_DEPENDS} ${only} ${catchers})
  # Binaryen once more, over and over until nothing shrinks: the link's own
  # pass stops sooner. The program keeps to the first version of WebAssembly.
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${VT3_WASM_OPT} -Oz --converge --mvp-features
            $<TARGET_FILE_DIR:${name}>/${name}.wasm -o $<TARGET_FILE_DIR:${name}>/${name}.wasm
    VERBATIM)
endfunction()
find_program(VT3_WASM_OPT wasm-opt REQUIRED)
# The run module of the game alone: runs have no practice aids and no splits.
add_library(vt3run-plain STATIC ${VT3_RUN_SOURCES})
target_compile_definitions(vt3run-plain PRIVATE VT3_VERSION="${PROJECT_VERSION}" VT3_RUN_WITHOUT_AIDS=1)
target_compile_options(vt3run-plain PRIVATE ${VT3_WEB_COMPILE_OPTIONS})
target_link_libraries(vt3run-plain PUBLIC vt3game vt3replay vt3port)
vt3_page_program(vt3 vt3run-plain 0)
vt3_page_program(vt3-full vt3run 1)

# The square wave for the AudioWorklet: no runtime, no imports, a few exports.
add_executable(vt3-wave src/host/web/wave_module.cpp src/host/square_wave.cpp)
target_include_directories(vt3-wave PRIVATE src)
set_target_properties(vt3-wave PROPERTIES SUFFIX ".wasm")
target_link_options(vt3-wave PRIVATE
  --no-entry -sSTANDALONE_WASM -sFILESYSTEM=0 -sMALLOC=emmalloc
  "-sEXPORTED_FUNCTIONS=[_wave_open,_wave_add,_wave_generate,_wave_position]")

# The level tool for the page's editor, a module of its own that the editor
# loads when it opens: the check, the solver, level codes and the game's
# own drawing of a level, over the shipped data the editor puts at /data.
add_executable(vt3-editor tools/levels/editor_module.cpp tools/levels/level_check.cpp)
target_include_directories(vt3-editor PRIVATE tools/levels)
target_link_libraries(vt3-editor PRIVATE vt3port vt3game vt3host)
set(VT3_EDITOR_EXPORTS vt3e_check vt3e_render vt3e_read_file vt3e_file_text vt3e_encode
    vt3e_encode_pack vt3e_decode malloc free)
list(TRANSFORM VT3_EDITOR_EXPORTS PREPEND "_")
string(REPLACE ";" "," VT3_EDITOR_EXPORT_LIST "${VT3_EDITOR_EXPORTS}")
target_compile_options(vt3-editor PRIVATE ${VT3_WEB_COMPILE_OPTIONS})
target_link_options(vt3-editor PRIVATE
  -Oz
  -flto
  -fexceptions
  -sMODULARIZE -sEXPORT_NAME=Vt3LevelTool
  -sALLOW_MEMORY_GROWTH
  -sENVIRONMENT=web
  "-sEXPORTED_FUNCTIONS=[${VT3_EDITOR_EXPORT_LIST}]"
  -sEXPORTED_RUNTIME_METHODS=[FS,ccall,UTF8ToString,HEAPU8])