# Runs skycalc-air-tables with ARGS ('|'-separated; the emulator of a cross
# build first) and checks what it prints against FILE: the whole file
# (WHOLE), or a part of it (the tables of docs/model.md). After a deliberate
# change, make the file again as docs/model.md says and review the difference.
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${args} OUTPUT_VARIABLE printed ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "skycalc-air-tables exited with ${status}: ${err}")
endif()
file(READ "${FILE}" content)
if(WHOLE)
  if(NOT content STREQUAL printed)
    message(FATAL_ERROR "${FILE} is not what skycalc-air-tables prints:\n${printed}")
  endif()
else()
  string(FIND "${content}" "${printed}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${FILE} does not hold what skycalc-air-tables prints:\n${printed}")
  endif()
endif()
