# The program without a display to open: one line on standard error and
# exit status 1, not an abort. Run as cmake -DPROGRAM=... -P NoDisplay.cmake.
function(expect_clean_failure what line_pattern)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM ${ARGN}
                          ${PROGRAM}
                  RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 60)
  if(NOT status STREQUAL "1")
    message(FATAL_ERROR "${what}: exit status ${status}, not 1\n${err}")
  endif()
  if(NOT err MATCHES "${line_pattern}")
    message(FATAL_ERROR "${what}: standard error does not say what is missing:\n${err}")
  endif()
endfunction()

# Nothing set at all: the program's own line is all there is.
expect_clean_failure("no display" "^quelmar: [^\n]*DISPLAY[^\n]*WAYLAND_DISPLAY[^\n]*\n$" --unset=DISPLAY)
# A display that is named but cannot be opened ends with the program's line.
expect_clean_failure("unreachable display" "\nquelmar: the display cannot be opened [^\n]*DISPLAY[^\n]*\n$"
                     DISPLAY=:987654)
