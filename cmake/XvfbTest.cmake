# quelmar_add_xvfb_test(NAME COMMAND...): a test that runs COMMAND on a
# virtual 1024 x 768 screen of its own, with Mesa's software GL. -a picks a
# free display, so such tests run side by side; -noreset keeps the server
# alive across the last client's disconnect, which the GL driver's teardown
# relies on.
function(quelmar_add_xvfb_test name)
  add_test(NAME ${name} COMMAND xvfb-run -a -s "-noreset -screen 0 1024x768x24" ${ARGN})
endfunction()
