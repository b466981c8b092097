# The browser build: the same engine and game compiled with Emscripten for WebAssembly and WebGL 2,
# linked against the libraries scripts/web builds into its cache (CASCADE_WEB_PREFIX). Only the
# window's entry point of src/app/ is built: the desktop's sub-commands have no place in a page.
# scripts/web configures this in build/web-cmake and writes the page to build/web/.

set(CASCADE_WEB_PREFIX "" CACHE PATH "The libraries built for the web by scripts/web")
set(CASCADE_WEB_OUTPUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page is written")
if(NOT CASCADE_WEB_PREFIX OR NOT EXISTS "${CASCADE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "The web build is configured by scripts/web, which builds its libraries first "
                      "(CASCADE_WEB_PREFIX='${CASCADE_WEB_PREFIX}' holds none)")
endif()
set(WEB_LIB "${CASCADE_WEB_PREFIX}/lib")

# Everything C++ is built with exceptions on: the game throws and catches (Emscripten leaves catching
# off by default).
add_compile_options(-Wall -Wextra -fexceptions)
# Emscripten's libc++ has only <experimental/coroutine> (platform/routine/coroutine.h), which its
# clang supports with a deprecation warning on every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# The libraries, static, in the order the linker needs them.
add_library(web_libraries INTERFACE)
target_include_directories(web_libraries SYSTEM INTERFACE
  "${CASCADE_WEB_PREFIX}/include" "${CASCADE_WEB_PREFIX}/include/SDL2" "${CASCADE_WEB_PREFIX}/include/imgui")
target_compile_definitions(web_libraries INTERFACE SPDLOG_COMPILED_LIB SPDLOG_FMT_EXTERNAL IMGUI_IMPL_OPENGL_ES3)
target_link_libraries(web_libraries INTERFACE
  "${WEB_LIB}/libimgui.a" "${WEB_LIB}/libSDL2_ttf.a" "${WEB_LIB}/libSDL2_mixer.a" "${WEB_LIB}/libfreetype.a"
  "${WEB_LIB}/libSDL2.a"
  "${WEB_LIB}/libspdlog.a" "${WEB_LIB}/libfmt.a" "${WEB_LIB}/libpugixml.a" "${WEB_LIB}/libsqlite3.a"
  "${WEB_LIB}/libz.a")

file(GLOB_RECURSE CASCADE_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
add_library(cascade_platform OBJECT ${CASCADE_PLATFORM_SOURCES})
target_include_directories(cascade_platform PUBLIC src)
target_link_libraries(cascade_platform PUBLIC web_libraries)
target_compile_definitions(cascade_platform PUBLIC CASCADE_VERSION="${PROJECT_VERSION}" CASCADE_SOURCE_DATA_DIR="/data")

include(${CMAKE_SOURCE_DIR}/cmake/game_sources.cmake)
add_library(cascade_game OBJECT ${CASCADE_GAME_SOURCES})
target_link_libraries(cascade_game PUBLIC cascade_platform)

add_executable(cascade src/app/web/main.cpp src/app/web/board_report.cpp src/app/web/cascade_bench.cpp
               src/app/window_game.cpp)
target_link_libraries(cascade PRIVATE cascade_game cascade_platform)
set_target_properties(cascade PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CASCADE_WEB_OUTPUT}")

# The data folder and the font are packed into cascade.data, which the page loads before the game
# starts; the font keeps the path the renderer looks for it at.
set(WEB_FONT /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf)
if(NOT EXISTS ${WEB_FONT})
  message(FATAL_ERROR "${WEB_FONT} is missing: scripts/setup installs fonts-comfortaa")
endif()
file(GLOB_RECURSE CASCADE_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
# SDL's audio needs these two JavaScript helpers linked in; the shell would eat the "$", so they go
# through a response file.
file(WRITE "${CMAKE_BINARY_DIR}/sdl-functions.rsp"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n")
target_link_options(cascade PRIVATE
  "@${CMAKE_BINARY_DIR}/sdl-functions.rsp"
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${WEB_FONT}@${WEB_FONT}")
# Emscripten's linker runs JavaScript tools on the system's node, whose modules Debian keeps here; set
# for the link itself, so `cmake --build build/web-cmake` works without scripts/web around it.
set_property(TARGET cascade PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
set_property(TARGET cascade APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js" ${CASCADE_DATA_FILES})

# Our own page: Emscripten's would need its minifier, which fails on this output at -O2.
add_custom_command(OUTPUT "${CASCADE_WEB_OUTPUT}/index.html"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/index.html" "${CASCADE_WEB_OUTPUT}/index.html"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/index.html")
add_custom_target(web_page ALL DEPENDS "${CASCADE_WEB_OUTPUT}/index.html")
