# Every outside library comes from the Debian packages that scripts/setup installs.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json 3 CONFIG REQUIRED)

# FindBullet gives only variables, and the packaged config file points at a wrong include
# folder, so the project wraps the variables in an imported target of its own.
find_package(Bullet REQUIRED)
add_library(sculpture_bullet INTERFACE)
target_include_directories(sculpture_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(sculpture_bullet INTERFACE ${BULLET_LIBRARIES})

find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
add_library(sculpture_stb INTERFACE)
target_include_directories(sculpture_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

find_package(SDL2 CONFIG REQUIRED)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# CMake has no GLES 3 target; GLES 3 entry points live in libGLESv2.
find_library(GLESV2_LIBRARY GLESv2 REQUIRED)
find_library(EGL_LIBRARY EGL REQUIRED)
# Xlib itself, for the one thing SDL leaves to the program: what happens when the X server goes.
find_package(X11 REQUIRED)
set(SCULPTURE_X11 X11::X11)

if(SCULPTURE_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(SCULPTURE_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
