# Helpers shared by every area, the game, the shells, the tests and the benchmarks.

set(ZORVANE_WARNINGS -Wall -Wextra)
if(ZORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZORVANE_FUZZ needs clang: configure with -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage for libFuzzer in every library; the targets themselves link -fsanitize=fuzzer.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined
                      -fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/../fuzz/sanitizer-ignore.txt)
  add_link_options(-fsanitize=address,undefined)
elseif(ZORVANE_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(ZORVANE_SANITIZE)
  # GCC's "undefined" leaves out float-to-integer overflow: it is asked for by name.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Areas.cmake)

# zorvane_build_areas()
# One static library per line of ZORVANE_AREAS, `zorvane_<area>`, its sources gathered from its
# folder (one class per file pair; files added later are picked up by the glob). Classes register
# from static initialisers, so an area links the areas it builds on whole. Each area gets an include
# root of its own under the build tree holding only its folder, so it sees nothing it does not build on.
function(zorvane_build_areas)
  set(roots_dir ${PROJECT_BINARY_DIR}/include-roots)
  set(all)
  foreach(line ${ZORVANE_AREAS})
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(POP_FRONT fields area dir)
    get_filename_component(root_name ${dir} NAME)
    set(root ${roots_dir}/${area})
    file(MAKE_DIRECTORY ${root})
    if(NOT EXISTS ${root}/${root_name})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${root}/${root_name} SYMBOLIC)
    endif()
    # The areas it sees: itself and, through every area it builds on, everything below.
    set(closure ${area})
    foreach(dep ${fields})
      get_property(below GLOBAL PROPERTY ZORVANE_AREA_CLOSURE_${dep})
      list(APPEND closure ${below})
    endforeach()
    list(REMOVE_DUPLICATES closure)
    set_property(GLOBAL PROPERTY ZORVANE_AREA_CLOSURE_${area} ${closure})
    set(lib zorvane_${area})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.c)
    list(FILTER srcs EXCLUDE REGEX ".*/main\\.cpp$")
    file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.h)
    if(NOT srcs)
      set(placeholder ${PROJECT_BINARY_DIR}/area-placeholders/${lib}_empty.cpp)
      file(WRITE ${placeholder} "// ${lib} has no sources yet\n")
      set(srcs ${placeholder})
    endif()
    add_library(${lib} STATIC ${srcs} ${hdrs})
    target_include_directories(${lib} PUBLIC ${root})
    target_compile_options(${lib} PRIVATE ${ZORVANE_WARNINGS})
    if(TARGET zorvane_thirdparty_${area})
      target_link_libraries(${lib} PUBLIC zorvane_thirdparty_${area})
    endif()
    foreach(dep ${fields})
      if(NOT TARGET zorvane_${dep})
        message(FATAL_ERROR "area ${area} builds on ${dep}, which is not below it in ZORVANE_AREAS")
      endif()
      target_link_libraries(${lib} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,zorvane_${dep}>")
    endforeach()
    list(APPEND all ${lib})
  endforeach()
  set(ZORVANE_AREA_LIBRARIES ${all} CACHE INTERNAL "")
endfunction()

# zorvane_test_support(<area> <names...>)
# Shared test helpers (tests/support/<name>.cpp) that need `area`: a library linking that area whole,
# which every test binary of that area or above links. Helpers not named anywhere go to the top area.
function(zorvane_test_support area)
  set(lib zorvane_test_support_${area})
  set(srcs)
  foreach(name ${ARGN})
    list(APPEND srcs ${CMAKE_CURRENT_SOURCE_DIR}/support/${name}.cpp)
  endforeach()
  add_library(${lib} STATIC ${srcs})
  target_include_directories(${lib} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${lib} PRIVATE ${ZORVANE_WARNINGS})
  target_link_libraries(${lib} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,zorvane_${area}>" GTest::gtest GTest::gmock)
  target_compile_definitions(${lib} PRIVATE
    ZORVANE_CONTENT_BUILD_DIR="${ZORVANE_CONTENT_BUILD_DIR}"
    ZORVANE_DEFAULT_CONTENT_DIR="${ZORVANE_CONTENT_BUILD_DIR}/")
  set_property(GLOBAL APPEND PROPERTY ZORVANE_TEST_SUPPORT_AREAS ${area})
endfunction()

# zorvane_test(<folder> <area>)
# One GoogleTest executable per area, from tests/<folder>/, linking that area (and so everything it
# builds on) and the test helpers of those areas; every test gets a timeout and runs from a scratch folder.
function(zorvane_test folder area)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(target test_${folder})
  add_executable(${target} ${srcs})
  target_compile_options(${target} PRIVATE ${ZORVANE_WARNINGS})
  get_property(closure GLOBAL PROPERTY ZORVANE_AREA_CLOSURE_${area})
  get_property(support_areas GLOBAL PROPERTY ZORVANE_TEST_SUPPORT_AREAS)
  set(support)
  foreach(support_area ${support_areas})
    if(support_area IN_LIST closure)
      list(APPEND support "$<LINK_LIBRARY:WHOLE_ARCHIVE,zorvane_test_support_${support_area}>")
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${support} "$<LINK_LIBRARY:WHOLE_ARCHIVE,zorvane_${area}>"
    GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    ZORVANE_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    ZORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZORVANE_CONTENT_SOURCE_DIR="${PROJECT_SOURCE_DIR}/content"
    ZORVANE_CONTENT_BUILD_DIR="${ZORVANE_CONTENT_BUILD_DIR}"
    ZORVANE_DEFAULT_CONTENT_DIR="${ZORVANE_CONTENT_BUILD_DIR}/")
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 120 ENVIRONMENT "${ZORVANE_TEST_ENV}")
endfunction()
