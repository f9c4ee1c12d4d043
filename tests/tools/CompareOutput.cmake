# Runs TOOL (through EMULATOR, if set) on SCRIPT and fails unless its output
# equals EXPECTED exactly.
execute_process(COMMAND ${EMULATOR} ${TOOL} ${SCRIPT} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
file(READ ${EXPECTED} expected)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit status ${rc}")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "output differs:\n${out}")
endif()
