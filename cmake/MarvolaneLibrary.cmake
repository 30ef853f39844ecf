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

# marvolane_test(NAME DIR LIBS target...): one test program per tests/ folder.
function(marvolane_test name)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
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
  # Each parameterized case is named by its suite's generator; the bytes of its parameter
  # would only bury that name. No test needs more than seconds: one that waits on a window
  # nobody answers is stopped after a minute rather than holding the run.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 60)
endfunction()
