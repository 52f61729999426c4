# The browser build (emcmake cmake): the game on the browser host, compiled to
# vt3.js and vt3.wasm, and the speaker's square wave as a module of its own
# for the audio thread. scripts/web puts them beside the page from web/.

# The game's blocking waits become sleeps that return to the browser
# (Asyncify), and its run-time errors are C++ exceptions: Asyncify works with
# the JavaScript-based exceptions, not with wasm exceptions.
target_compile_options(vt3pc PUBLIC -fexceptions)
set(VT3_WEB_IMPORTS vt3_web_sleep vt3_web_save_files vt3_web_wait_restart)
string(REPLACE ";" "," VT3_WEB_IMPORT_LIST "${VT3_WEB_IMPORTS}")

file(GLOB VT3_WEB_SOURCES CONFIGURE_DEPENDS src/host/web/*.cpp)
list(REMOVE_ITEM VT3_WEB_SOURCES ${CMAKE_SOURCE_DIR}/src/host/web/wave_module.cpp)
add_executable(vt3 src/page_main.cpp ${VT3_WEB_SOURCES})
target_compile_definitions(vt3 PRIVATE VT3_VERSION="${PROJECT_VERSION}" VT3_HAVE_WEB=1)
target_link_libraries(vt3 PRIVATE vt3run vt3port)
set(VT3_WEB_LIBRARY ${CMAKE_SOURCE_DIR}/src/host/web/web_host.js)
target_link_options(vt3 PRIVATE
  -fexceptions
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=[${VT3_WEB_IMPORT_LIST}]"
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency]
  -sINCOMING_MODULE_JS_API=[arguments,preRun,print,printErr,canvas,locateFile,onAbort,instantiateWasm]
  --js-library ${VT3_WEB_LIBRARY})
set_property(TARGET vt3 APPEND PROPERTY LINK_DEPENDS ${VT3_WEB_LIBRARY})

# The square wave for the AudioWorklet: no runtime, no imports, a few exports.
add_executable(vt3-wave src/host/web/wave_module.cpp src/host/square_wave.cpp)
target_include_directories(vt3-wave PRIVATE src)
set_target_properties(vt3-wave PROPERTIES SUFFIX ".wasm")
target_link_options(vt3-wave PRIVATE
  --no-entry -sSTANDALONE_WASM -sFILESYSTEM=0
  "-sEXPORTED_FUNCTIONS=[_wave_open,_wave_add,_wave_generate,_wave_position]")
