# Helpers that let each floor grow by adding files, without editing CMake.

function(gp_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
    -Wno-missing-field-initializers)
  # GCC 12 reports overlapping copies inside libstdc++'s string concatenation
  # once it is inlined at -O2 and above, where there are none.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(GP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# gp_library(name dir [PUBLIC deps...] [PRIVATE deps...] [EXCLUDE subdirs...])
# A floor with no sources yet becomes an INTERFACE library carrying its
# dependencies, so higher floors link against it unchanged. EXCLUDE leaves
# out subfolders (relative to `dir`) that are libraries of their own.
function(gp_library name dir)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  foreach(sub ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${dir}/${sub}/")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    gp_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC})
  endif()
endfunction()

function(gp_aggregate name)
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()

# gp_harness(target): code that only drives the product (tests, benchmarks,
# tools) is compiled for a quick build: test files are mostly macro-generated
# code, and optimising or instrumenting it costs twice the compile time and
# buys nothing a test needs. In the address sanitizer's tree it is not
# instrumented itself; the product's libraries it links are, and the
# sanitizer's runtime is linked in as usual. (The thread sanitizer must see
# every access, so there it stays instrumented.)
function(gp_harness target)
  target_compile_options(${target} PRIVATE -O0 -g1)
  if(GP_ASAN)
    target_compile_options(${target} PRIVATE -fno-sanitize=address)
  endif()
endfunction()

# gp_test_suite(name dir libs...): one GoogleTest executable per folder of tests.
function(gp_test_suite name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    GP_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    GP_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    GP_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gp_warnings(${name})
  gp_harness(${name})
  gp_test_shards(${name})
endfunction()

# gp_test_shards(name): the suite's tests run by CTest in one process, or in
# GP_SHARDS_<name> processes at once (GoogleTest's own sharding), never one
# process per test: a process of the sanitized suites spends 0.1-0.5 s
# starting (fonts, the sanitizer), more than most tests take. GTEST_BRIEF
# keeps a failing shard's output to the failures; run one test with
# `build/bin/<suite> --gtest_filter=Suite.Test`.
function(gp_test_shards name)
  set(shards 1)
  if(DEFINED GP_SHARDS_${name})
    set(shards ${GP_SHARDS_${name}})
  endif()
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    set(test ${name})
    if(shards GREATER 1)
      math(EXPR n "${i} + 1")
      set(test ${name}.${n}of${shards})
    endif()
    add_test(NAME ${test} COMMAND ${name})
    # Sharded suites are the long ones: they start first.
    set_tests_properties(${test} PROPERTIES TIMEOUT 1800 COST ${shards}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i};GTEST_BRIEF=1")
  endforeach()
endfunction()

# gp_embed_text(target file namespace name): the text of `file` (relative to
# the source tree) built into `target` as `extern const std::string_view
# namespace::name`, for scripts the program writes out or hands to another
# process. The generated source changes only when the file does.
function(gp_embed_text target file namespace name)
  set(path ${CMAKE_SOURCE_DIR}/${file})
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  file(READ ${path} text)
  string(FIND "${text}" ")GPTEXT\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} holds the raw string's end marker")
  endif()
  string(MAKE_C_IDENTIFIER ${file} id)
  set(out ${CMAKE_BINARY_DIR}/generated/${id}.cpp)
  file(WRITE ${out}.new "#include <string_view>\nnamespace ${namespace} {\nextern const std::string_view ${name};\n"
    "const std::string_view ${name} = R\"GPTEXT(${text})GPTEXT\";\n}\n")
  configure_file(${out}.new ${out} COPYONLY)
  target_sources(${target} PRIVATE ${out})
endfunction()

# gp_executables(out dir): every executable target made in `dir` and below.
function(gp_executables out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(found "")
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    gp_executables(more ${sub})
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
