# The layering rules, checked on the sources (cmake -DROOT=<project> -P CheckLayering.cmake):
#   engine/ never includes game/ or content/;
#   game/ never includes a backend (engine/backend/) or an internal header (a detail/ folder);
#   the backends never include an internal header;
#   the GLES 3 renderer (engine/backend/gles3/) never includes SDL or the SDL platform;
#   the SDL platform (engine/backend/sdl/) makes no GL call of its own (no GL header) and reaches
#   the renderer through its front headers only: Renderer.h, FrameStats.h, WindowFrame.h and
#   Screenshot.h.
# Every include that breaks a rule is listed with its file and line; any makes the check fail.
if(NOT ROOT)
  message(FATAL_ERROR "pass -DROOT=<project folder>")
endif()

set(violations 0)
# check(folder pattern why [EXCEPT allowed]): an include matching `pattern` breaks the rule,
# unless it also matches `allowed`.
function(check folder pattern why)
  cmake_parse_arguments(ARG "" "EXCEPT" "" ${ARGN})
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
      if(line MATCHES "${pattern}" AND NOT (ARG_EXCEPT AND line MATCHES "${ARG_EXCEPT}"))
        file(RELATIVE_PATH relative "${ROOT}" "${file}")
        string(STRIP "${line}" line)
        message("${relative}: ${line}  (${why})")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
  set(violations ${violations} PARENT_SCOPE)
endfunction()

check(engine "[\"<](game|content)/" "the engine knows nothing about the game")
check(game "[\"<]engine/backend/" "the game runs the same headless and on screen")
check(game "[\"<][^\">]*/detail/" "internal headers are for their own module")
check(engine/backend "[\"<][^\">]*/detail/" "backends use the modules' public headers")
check(engine/backend/gles3 "[\"<](SDL2?/|SDL[_.]|engine/backend/sdl/)"
      "the renderer knows nothing of the window system")
check(engine/backend/sdl "[\"<](GLES[0-9]*|GL|EGL|KHR)/" "the platform leaves GL to the renderer")
check(engine/backend/sdl "[\"<]engine/backend/gles3/" "the platform uses the renderer's front headers"
      EXCEPT "[\"<]engine/backend/gles3/(Renderer|FrameStats|WindowFrame|Screenshot)\\.h[\">]")

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) break the layering")
endif()
message("layering: every include keeps to its layer")
