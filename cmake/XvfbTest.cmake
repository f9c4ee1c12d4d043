# quelmar_add_xvfb_test(NAME [SCREEN WxH] COMMAND...): a test that runs
# COMMAND on a virtual screen of its own, 1024 x 768 unless SCREEN says
# otherwise, with Mesa's software GL. -a picks a free display, so such tests
# run side by side; -noreset keeps the server alive across the last client's
# disconnect, which the GL driver's teardown relies on. Labelled gui.
function(quelmar_add_xvfb_test name)
  set(screen 1024x768)
  set(command ${ARGN})
  list(GET command 0 first)
  if(first STREQUAL "SCREEN")
    list(GET command 1 screen)
    list(REMOVE_AT command 0 1)
  endif()
  # Under the C locale, whatever the user's: the texts as written, numbers
  # with a full stop.
  add_test(NAME ${name} COMMAND env -u LANGUAGE LC_ALL=C.UTF-8
                                xvfb-run -a -s "-noreset -screen 0 ${screen}x24" ${command})
  set_tests_properties(${name} PROPERTIES LABELS gui)
endfunction()
