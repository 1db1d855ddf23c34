# Run by ctest as it starts (see AddSuiteTests.cmake): lists the suites of
# PROGRAM and adds one test per suite. Set by the caller: PROGRAM, EMULATOR
# (may be empty), TIMEOUT, ENVIRONMENT.
if(NOT EXISTS "${PROGRAM}")
  # A test that fails, so a missing program is never a silent pass.
  add_test("${PROGRAM}_NOT_BUILT" "${PROGRAM}")
  return()
endif()
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()
# A suite line is the suite's name and a full stop at the start of a line
# (parameterised and typed suites add "  # ..."); test lines are indented.
string(REGEX MATCHALL "(^|\n)[A-Za-z_0-9/]+\\.(  #[^\n]*)?\n" lines "${listing}")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^\n?([A-Za-z_0-9/]+)\\..*$" "\\1" suite "${line}")
  string(STRIP "${suite}" suite)
  add_test("${suite}" ${EMULATOR} "${PROGRAM}" "--gtest_filter=${suite}.*")
  # A suite whose every test skipped itself ends with 77 (tests/support/TestMain.cpp).
  set_tests_properties("${suite}" PROPERTIES TIMEOUT "${TIMEOUT}" ENVIRONMENT "${ENVIRONMENT}" SKIP_RETURN_CODE 77)
endforeach()
