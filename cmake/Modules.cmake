# A module is one source folder (with its subfolders) built into a library of its own, so that
# each layer links only what it uses. Sources are found by glob, so adding a file or a subfolder
# needs no edit here. A subfolder that is a module of its own belongs to that module: declare it
# before the folder that contains it.
#
#   sculpture_module(<target> DIR <folder> [PLANNED] [DEPS ...] [PRIVATE_DEPS ...]
#                    [TESTS <folder>] [TEST_DEPS ...] [TEST_LABELS ...] [TEST_ENVIRONMENT ...]
#                    [TEST_MAIN <target>] [TESTS_BY_SUBFOLDER])
#
# DIR is relative to the current CMakeLists.txt. A folder that does not exist stops the
# configure, unless the module is PLANNED: its owner has yet to create it, and until then the
# module is an empty library that links its DEPS. A folder without sources (headers only) also
# gives an interface library.
#
# Every module is recorded, in declaration order, for tests/CMakeLists.txt: the test program of a
# module is built from tests/<path of DIR from the project root> (or tests/<TESTS>), linked with
# that module, its TEST_DEPS and the test support only; its tests get the TEST_LABELS (by default
# the top folder: engine, game, content) and the TEST_ENVIRONMENT. TESTS_BY_SUBFOLDER makes one program per subfolder of the
# tests folder instead (the game's subsystems). TEST_MAIN names a library holding the programs'
# main() in place of GoogleMock's (the game's test programs set the game's reset there).
function(sculpture_module target)
  cmake_parse_arguments(ARG "PLANNED;TESTS_BY_SUBFOLDER" "DIR;TESTS;TEST_MAIN"
                        "DEPS;PRIVATE_DEPS;TEST_DEPS;TEST_LABELS;TEST_ENVIRONMENT" ${ARGN})
  if(NOT ARG_DIR)
    message(FATAL_ERROR "sculpture_module(${target}): DIR is required")
  endif()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "sculpture_module(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  get_filename_component(dir "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}" ABSOLUTE)
  file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${dir}")
  if(NOT IS_DIRECTORY "${dir}" AND NOT ARG_PLANNED)
    message(FATAL_ERROR "sculpture_module(${target}): folder ${relative} does not exist "
                        "(declare it PLANNED if its owner has yet to create it)")
  endif()

  # Modules nested in this folder were declared earlier; their sources are theirs.
  get_property(module_dirs GLOBAL PROPERTY SCULPTURE_MODULE_DIRS)
  foreach(other IN LISTS module_dirs)
    string(FIND "${dir}/" "${other}/" at)
    if(at EQUAL 0)
      message(FATAL_ERROR "sculpture_module(${target}): ${relative} lies inside a module declared "
                          "earlier; declare the inner module first")
    endif()
  endforeach()
  # A missing folder is globbed too, so that the build configures again once it appears.
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(sources "")
  foreach(file IN LISTS found)
    set(inner FALSE)
    foreach(other IN LISTS module_dirs)
      string(FIND "${file}" "${other}/" at)
      if(at EQUAL 0)
        set(inner TRUE)
      endif()
    endforeach()
    if(NOT inner)
      list(APPEND sources "${file}")
    endif()
  endforeach()

  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE project_options ${ARG_PRIVATE_DEPS})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
  endif()

  set_property(GLOBAL APPEND PROPERTY SCULPTURE_MODULE_DIRS "${dir}")
  set_property(GLOBAL APPEND PROPERTY SCULPTURE_MODULES ${target})
  if(ARG_TESTS)
    set(relative "${ARG_TESTS}")
  endif()
  set_property(GLOBAL PROPERTY SCULPTURE_MODULE_${target}_PATH "${relative}")
  set_property(GLOBAL PROPERTY SCULPTURE_MODULE_${target}_TEST_ENVIRONMENT "${ARG_TEST_ENVIRONMENT}")
  set_property(GLOBAL PROPERTY SCULPTURE_MODULE_${target}_TEST_DEPS "${ARG_TEST_DEPS}")
  set_property(GLOBAL PROPERTY SCULPTURE_MODULE_${target}_TEST_LABELS "${ARG_TEST_LABELS}")
  set_property(GLOBAL PROPERTY SCULPTURE_MODULE_${target}_TEST_MAIN "${ARG_TEST_MAIN}")
  set_property(GLOBAL PROPERTY SCULPTURE_MODULE_${target}_BY_SUBFOLDER ${ARG_TESTS_BY_SUBFOLDER})
endfunction()

# One test program from the .cpp files of one tests folder; every test case becomes a CTest test.
# Its main() is GoogleMock's unless MAIN names a library that holds one.
function(sculpture_tests target dir)
  cmake_parse_arguments(ARG "" "MAIN" "DEPS;LABELS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  if(ARG_MAIN)
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} test_support ${ARG_MAIN} GTest::gmock project_options)
  else()
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} test_support GTest::gmock_main project_options)
  endif()
  set(properties LABELS "${ARG_LABELS}")
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES ${properties})
endfunction()

# The test programs of every declared module whose tests folder exists.
function(sculpture_module_tests)
  get_property(modules GLOBAL PROPERTY SCULPTURE_MODULES)
  foreach(module IN LISTS modules)
    get_property(path GLOBAL PROPERTY SCULPTURE_MODULE_${module}_PATH)
    get_property(deps GLOBAL PROPERTY SCULPTURE_MODULE_${module}_TEST_DEPS)
    get_property(labels GLOBAL PROPERTY SCULPTURE_MODULE_${module}_TEST_LABELS)
    get_property(by_subfolder GLOBAL PROPERTY SCULPTURE_MODULE_${module}_BY_SUBFOLDER)
    get_property(environment GLOBAL PROPERTY SCULPTURE_MODULE_${module}_TEST_ENVIRONMENT)
    get_property(main GLOBAL PROPERTY SCULPTURE_MODULE_${module}_TEST_MAIN)
    set(folder "${CMAKE_CURRENT_SOURCE_DIR}/${path}")
    if(NOT labels)
      string(REGEX REPLACE "/.*" "" labels "${path}")
    endif()
    if(by_subfolder)
      file(GLOB children LIST_DIRECTORIES true "${folder}/*")
      foreach(child IN LISTS children)
        if(IS_DIRECTORY "${child}")
          get_filename_component(name "${child}" NAME)
          sculpture_tests(test_${module}_${name} "${child}" DEPS ${module} ${deps} LABELS ${labels}
                          ENVIRONMENT "${environment}" MAIN "${main}")
        endif()
      endforeach()
    else()
      string(REPLACE "/" "_" name "${path}")
      sculpture_tests(test_${name} "${folder}" DEPS ${module} ${deps} LABELS ${labels}
                      ENVIRONMENT "${environment}" MAIN "${main}")
    endif()
  endforeach()
endfunction()
