# Runs COMMAND (a list: the program, then its arguments) and fails unless it
# exits with 0 and prints exactly EXPECTED on standard output.
execute_process(COMMAND ${COMMAND} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit status ${rc}\n${err}")
endif()
if(NOT out STREQUAL EXPECTED)
  message(FATAL_ERROR "expected:\n${EXPECTED}printed:\n${out}")
endif()
