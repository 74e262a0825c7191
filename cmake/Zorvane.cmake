# Helpers shared by every area, the game, the shells, the tests and the benchmarks.

set(ZORVANE_WARNINGS -Wall -Wextra)
if(ZORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

set(ZORVANE_ENGINE_AREAS "" CACHE INTERNAL "")

# zorvane_area(<name> DIR <dir> [DEPS <libs...>])
# One static library per area, its sources gathered from its folder (one class per file pair).
# Areas do not link each other: the whole engine is linked at once through `zengine`, whole-archive,
# so that the static registration of every class survives the linker.
function(zorvane_area name)
  cmake_parse_arguments(A "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp ${A_DIR}/*.c)
  file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${A_DIR}/*.h)
  if(NOT srcs)
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${placeholder} "// ${name} has no sources yet\n")
    set(srcs ${placeholder})
  endif()
  add_library(${name} STATIC ${srcs} ${hdrs})
  target_include_directories(${name} PUBLIC ${ZORVANE_SOURCE_ROOTS})
  target_compile_options(${name} PRIVATE ${ZORVANE_WARNINGS})
  target_link_libraries(${name} PUBLIC zorvane_thirdparty ${A_DEPS})
  set(ZORVANE_ENGINE_AREAS ${ZORVANE_ENGINE_AREAS} ${name} CACHE INTERNAL "")
endfunction()

# zorvane_test(<area> [SOURCES_DIR <dir>])
# One GoogleTest executable per area; every test gets a timeout and runs from a scratch folder.
function(zorvane_test area)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(target test_${area})
  add_executable(${target} ${srcs})
  target_compile_options(${target} PRIVATE ${ZORVANE_WARNINGS})
  target_link_libraries(${target} PRIVATE zorvane_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    ZORVANE_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    ZORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZORVANE_CONTENT_SOURCE_DIR="${PROJECT_SOURCE_DIR}/content"
    ZORVANE_CONTENT_BUILD_DIR="${ZORVANE_CONTENT_BUILD_DIR}")
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 120 ENVIRONMENT "${ZORVANE_TEST_ENV}")
endfunction()
