# marvolane_library(NAME DIRS dir... DEPS target...)
# A static library made of every source below the given folders (relative to src/).
function(marvolane_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/src/${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX ".*\\.cpp$")
  if(NOT compiled)
    # A folder whose classes have not arrived yet still takes its place in the chain.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE marvolane_strictness)
endfunction()

# marvolane_test(NAME DIR LIBS target... [SHARDS n]): one test program per tests/ folder,
# registered as n ctest tests named NAME.1ofN ... NAME.NofN.
function(marvolane_test name)
  cmake_parse_arguments(ARG "" "DIR;SHARDS" "LIBS" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/tests/${ARG_DIR}/*.cpp ${PROJECT_SOURCE_DIR}/tests/${ARG_DIR}/*.h)
  set(compiled ${found})
  list(FILTER compiled INCLUDE REGEX ".*\\.cpp$")
  if(NOT compiled)
    return()
  endif()
  add_executable(${name} ${found})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} marvolane_test_support
    GTest::gtest Qt6::Test marvolane_strictness)
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  # Starting a program per case cost more than most cases, so a program runs its cases in
  # a few processes, gtest's shards, each one ctest test. A case that hangs is stopped by
  # the program's own watchdog after a minute (tests/support/CaseWatchdog); the timeout
  # here only catches a program that hangs outside its cases. GTEST_FILTER from the
  # environment (scripts/test --filter) narrows every shard alike. ctest starts the shards
  # that took longest last time first.
  foreach(shard RANGE 1 ${ARG_SHARDS})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${name}.${shard}of${ARG_SHARDS} COMMAND ${name})
    set_tests_properties(${name}.${shard}of${ARG_SHARDS} PROPERTIES TIMEOUT 240
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()
