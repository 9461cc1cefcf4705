# Shared build settings and helpers for every module of the project.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

set(BOLTFALL_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-unused-parameter)
# GCC 12 reports false -Wrestrict overlaps inside std::string at -O3 (GCC bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND BOLTFALL_WARNINGS -Wshadow=local -Wno-restrict)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Clang (the fuzz build) names the shadowed-locals warning differently.
  list(APPEND BOLTFALL_WARNINGS -Wshadow-uncaptured-local)
endif()
if(BOLTFALL_WERROR)
  list(APPEND BOLTFALL_WARNINGS -Werror)
endif()

if(BOLTFALL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# boltfall_module(NAME <target> [DIRS <dirs...>] [SOURCES <files...>] [EXCLUDE <files...>] DEPS <libs...>
#                 [PRIVATE_DEPS <libs...>])
# A static library of every .cpp under the given folders and of the listed files, less the excluded
# ones (paths relative to the calling folder), with warnings on and the project root as include root
# (so includes read "engine/core/World.h"). PRIVATE_DEPS are linked but their headers stay inside
# the module (a third-party library that the module's own headers never show). A folder whose code is all in headers so far still makes
# a library, so that its users link it the same way once its first source arrives.
function(boltfall_module)
  cmake_parse_arguments(M "" "NAME" "DIRS;SOURCES;EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  set(_srcs)
  foreach(_d IN LISTS M_DIRS)
    file(GLOB_RECURSE _s CONFIGURE_DEPENDS ${_d}/*.cpp)
    list(APPEND _srcs ${_s})
  endforeach()
  foreach(_f IN LISTS M_SOURCES)
    list(APPEND _srcs ${CMAKE_CURRENT_SOURCE_DIR}/${_f})
  endforeach()
  foreach(_f IN LISTS M_EXCLUDE)
    list(REMOVE_ITEM _srcs ${CMAKE_CURRENT_SOURCE_DIR}/${_f})
  endforeach()
  if(NOT _srcs)
    set(_empty ${CMAKE_CURRENT_BINARY_DIR}/${M_NAME}_headers_only.cpp)
    file(WRITE ${_empty} "// ${M_NAME} has no sources yet.\n")
    set(_srcs ${_empty})
  endif()
  add_library(${M_NAME} STATIC ${_srcs})
  target_include_directories(${M_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${M_NAME} PRIVATE ${BOLTFALL_WARNINGS})
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY BOLTFALL_LIBS ${M_NAME})
endfunction()

# Components and methods register themselves from static initialisers, so game and engine
# libraries are linked whole into every executable.
# The archives go to the linker whole, ahead of the normal library list (which then adds nothing
# new but carries include folders and system libraries).
function(boltfall_link_whole target)
  set(_archives)
  foreach(_lib IN LISTS ARGN)
    list(APPEND _archives "$<TARGET_FILE:${_lib}>")
  endforeach()
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${_archives} "LINKER:--no-whole-archive")
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# boltfall_test(NAME <exe> SOURCES <files...> LIBS <libs...>)
function(boltfall_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  find_package(GTest REQUIRED)
  # Each test process saves into a data folder of its own (see the support file).
  add_executable(${T_NAME} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/IsolatedDataHome.cpp)
  target_compile_options(${T_NAME} PRIVATE ${BOLTFALL_WARNINGS})
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  boltfall_link_whole(${T_NAME} ${T_LIBS})
  target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    BOLTFALL_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets"
    BOLTFALL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    BOLTFALL_TESTDATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  add_dependencies(${T_NAME} boltfall_assets)
  include(GoogleTest)
  # The sanitizer settings reach the tests through `env`: given as a PROPERTIES ENVIRONMENT list,
  # gtest_discover_tests keeps only the first variable (the leak suppressions were never read).
  set_property(TARGET ${T_NAME} PROPERTY CROSSCOMPILING_EMULATOR env
               ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp)
  gtest_discover_tests(${T_NAME} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60)
endfunction()
