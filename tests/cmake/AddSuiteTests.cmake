# add_suite_tests(<target> TIMEOUT <seconds> ENVIRONMENT <VAR=value>...)
#
# One ctest test per GoogleTest suite of a test program, named after the
# suite: every test of a suite runs in one process, in the order the program
# declares them, and every suite in a process of its own. (A process per
# test spent more on starting and ending processes than on the tests, above
# all under the sanitizers.) The suites are listed when ctest starts, by the
# program itself (through the target's emulator where it has one), so a new
# test needs no new configuration.
set(SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/SuiteTests.cmake)

function(add_suite_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "ENVIRONMENT")
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  file(GENERATE OUTPUT ${script} CONTENT
"set(PROGRAM \"$<TARGET_FILE:${target}>\")
set(EMULATOR \"$<TARGET_PROPERTY:${target},CROSSCOMPILING_EMULATOR>\")
set(TIMEOUT \"${arg_TIMEOUT}\")
set(ENVIRONMENT \"${arg_ENVIRONMENT}\")
include(\"${SUITE_TESTS_SCRIPT}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
