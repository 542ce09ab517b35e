# Runs a program (COMMAND, '|'-separated) twice: as the system starts it, and
# with its x87 unit started at 53-bit precision by the PRELOAD library, as
# Windows starts every program. The program sets the unit back to 64 bits
# before main, so both runs must print the same; without that, nearly every
# figure would differ in its last digits.
string(REPLACE "|" ";" command "${COMMAND}")
execute_process(COMMAND ${command} OUTPUT_VARIABLE normal ERROR_VARIABLE normal_err RESULT_VARIABLE normal_status)
execute_process(COMMAND ${CMAKE_COMMAND} -E env "LD_PRELOAD=${PRELOAD}" ${command}
                OUTPUT_VARIABLE lowered ERROR_VARIABLE lowered_err RESULT_VARIABLE lowered_status)
if(NOT normal_status EQUAL 0 OR NOT lowered_status EQUAL 0)
  message(FATAL_ERROR "status ${normal_status} as started by the system, ${lowered_status} at 53 bits:\n"
                      "${normal_err}${lowered_err}")
endif()
# The loader ignores a library it cannot preload, which would prove nothing.
if(lowered_err MATCHES "cannot be preloaded")
  message(FATAL_ERROR "${lowered_err}")
endif()
if(normal STREQUAL "")
  message(FATAL_ERROR "the program printed nothing")
endif()
if(NOT normal STREQUAL lowered)
  string(REPLACE "\n" ";" normal_lines "${normal}")
  string(REPLACE "\n" ";" lowered_lines "${lowered}")
  foreach(a b IN ZIP_LISTS normal_lines lowered_lines)
    if(NOT a STREQUAL b)
      message(FATAL_ERROR "the output differs when the x87 unit starts at 53 bits:\n"
                          "  as started by the system: ${a}\n  at 53 bits:               ${b}")
    endif()
  endforeach()
  message(FATAL_ERROR "the output differs in length when the x87 unit starts at 53 bits")
endif()
