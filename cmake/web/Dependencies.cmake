# The browser build's outside libraries, under the same target names as the native build's so
# that no module needs to know which one it is in. SDL2, SDL2_mixer and Bullet are built for
# WebAssembly by scripts/web-deps from Debian's source packages; glm, nlohmann/json and stb
# are Debian's header-only packages, reached through links in that same folder (the whole
# system include folder would bring glibc's headers into the build).
set(SCULPTURE_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/out" CACHE PATH
    "Third-party libraries built for the web by scripts/web-deps")
set(_deps "${SCULPTURE_WEB_DEPS}")
if(NOT EXISTS "${_deps}/stamp")
  message(FATAL_ERROR "The web libraries are missing from ${_deps}: run scripts/web-deps first "
                      "(scripts/play-web and scripts/test do).")
endif()

# Emscripten's optimiser runs on node and needs Debian's acorn module, which the machine's node
# does not look for by itself.
execute_process(COMMAND dpkg -L node-acorn OUTPUT_VARIABLE _acorn_files ERROR_QUIET)
string(REGEX MATCH "[^\n]*/nodejs\n" _node_path "${_acorn_files}")
string(STRIP "${_node_path}" _node_path)
if(_node_path)
  set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${_node_path}")
  set(CMAKE_C_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${_node_path}")
endif()

# What the toolchain's C++ library lacks of C++20 comes from compat/std, searched before it.
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
add_library(sculpture_web_compat INTERFACE)
target_include_directories(sculpture_web_compat SYSTEM INTERFACE "${PROJECT_SOURCE_DIR}/compat/std")
# Native exceptions of WebAssembly: content errors at start-up and JSON parse errors are caught.
# Tail calls: this compiler lowers a coroutine's hand-over to the next one (an await_suspend that
# returns a handle, as routines do) only as a tail call.
# GCC-only warnings named in pragmas of shared code mean nothing to clang.
target_compile_options(sculpture_web_compat INTERFACE -fwasm-exceptions -mtail-call -Wno-deprecated-experimental-coroutine
                                                     -Wno-unknown-warning-option)
target_link_options(sculpture_web_compat INTERFACE -fwasm-exceptions -mtail-call)
target_link_libraries(project_options INTERFACE sculpture_web_compat)

add_library(Threads::Threads INTERFACE IMPORTED)

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${_deps}/include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${_deps}/include")

add_library(sculpture_bullet INTERFACE)
target_include_directories(sculpture_bullet SYSTEM INTERFACE "${_deps}/include/bullet")
target_link_libraries(sculpture_bullet INTERFACE "${_deps}/lib/libBulletWeb.a")

add_library(sculpture_stb INTERFACE)
target_include_directories(sculpture_stb SYSTEM INTERFACE "${_deps}/include/stb")

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE "${_deps}/include")
target_link_libraries(SDL2::SDL2 INTERFACE "${_deps}/lib/libSDL2.a")
# WebGL 2 is OpenGL ES 3.0; SDL's audio needs two runtime functions that Emscripten's own SDL
# port would add (named in a file: their '$' would not survive the shell).
target_link_options(SDL2::SDL2 INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
                    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/sdl-runtime-functions.json")
add_library(PkgConfig::SDL2_MIXER INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_MIXER INTERFACE "${_deps}/lib/libSDL2_mixer.a" SDL2::SDL2)

# The GL and EGL entry points are part of Emscripten's runtime.
set(GLESV2_LIBRARY "")
set(EGL_LIBRARY "")
# A page has no X server to lose.
set(SCULPTURE_X11 "")

set(SCULPTURE_TESTS OFF CACHE BOOL "" FORCE)
set(SCULPTURE_BENCHMARKS OFF CACHE BOOL "" FORCE)
