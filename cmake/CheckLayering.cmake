# The layering rules, checked on the sources (cmake -DROOT=<project> -P CheckLayering.cmake):
#   engine/ never includes game/ or content/;
#   game/ never includes a backend (engine/backend/) or an internal header (a detail/ folder);
#   the backends never include an internal header.
# Every include that breaks a rule is listed with its file and line; any makes the check fail.
if(NOT ROOT)
  message(FATAL_ERROR "pass -DROOT=<project folder>")
endif()

set(violations 0)
function(check folder pattern why)
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
      if(line MATCHES "${pattern}")
        file(RELATIVE_PATH relative "${ROOT}" "${file}")
        string(STRIP "${line}" line)
        message("${relative}: ${line}  (${why})")
        math(EXPR count "${violations} + 1")
        set(violations ${count} PARENT_SCOPE)
      endif()
    endforeach()
  endforeach()
endfunction()

check(engine "[\"<](game|content)/" "the engine knows nothing about the game")
check(game "[\"<]engine/backend/" "the game runs the same headless and on screen")
check(game "[\"<][^\">]*/detail/" "internal headers are for their own module")
check(engine/backend "[\"<][^\">]*/detail/" "backends use the modules' public headers")

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) break the layering")
endif()
message("layering: every include keeps to its layer")
