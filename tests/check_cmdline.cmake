# Runs skycalc-trace with ARGS ('|'-separated) and checks that it exits with
# EXPECT_STATUS; for status 2, nothing on standard output and a one-line
# message on standard error; for status 0, nothing at all.
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND "${TOOL}" ${args}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL EXPECT_STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECT_STATUS}\nstdout: ${out}\nstderr: ${err}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "unexpected standard output: ${out}")
endif()
if(EXPECT_STATUS EQUAL 2)
  if(NOT err MATCHES "^[^\n]+\n$")
    message(FATAL_ERROR "expected one line on standard error, got: '${err}'")
  endif()
elseif(NOT err STREQUAL "")
  message(FATAL_ERROR "unexpected standard error: ${err}")
endif()
