# Every external library comes from Debian's packages (tools/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Lua compiled as C++: a Lua error unwinds as an exception through C++ frames.
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.3-c++)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(POLYCLIPPING REQUIRED IMPORTED_TARGET polyclipping)

find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
find_path(SOIL_INCLUDE_DIR SOIL.h PATH_SUFFIXES SOIL REQUIRED)
find_library(SOIL_LIBRARY SOIL REQUIRED)
find_path(SPARSEHASH_INCLUDE_DIR sparsehash/dense_hash_map REQUIRED)
find_package(CGAL REQUIRED)

if(ZORVANE_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(ZORVANE_BENCH)
  find_package(benchmark REQUIRED)
  find_package(box2d REQUIRED)
endif()

set(ZORVANE_DEJAVU_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
