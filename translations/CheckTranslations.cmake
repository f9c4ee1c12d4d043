# cmake -DLUPDATE=... -DSOURCES_LIST=FILE -DTS_FILES=... -DOPTIONS=... -DINCLUDE=...
#       -DWORK=FOLDER -P CheckTranslations.cmake
# Fails unless the .ts files are complete and current: lupdate run on the
# sources into a copy of them changes nothing (no text missing, none gone
# from the sources, no translator comment changed), and no translation is
# unfinished.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(copies)
foreach(ts IN LISTS TS_FILES)
  get_filename_component(name "${ts}" NAME)
  file(COPY_FILE "${ts}" "${WORK}/${name}")
  list(APPEND copies "${WORK}/${name}")
endforeach()
execute_process(COMMAND "${LUPDATE}" ${OPTIONS} -I "${INCLUDE}" "@${SOURCES_LIST}" -ts ${copies}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed:\n${output}")
endif()
# lupdate's own complaints (a tr() it cannot read, an unknown class) are
# faults of the sources.
string(REGEX MATCHALL "[^\n]*(warning|Warning|unknown|Cannot)[^\n]*" complaints "${output}")
if(complaints)
  string(REPLACE ";" "\n" complaints "${complaints}")
  message(FATAL_ERROR "lupdate complained:\n${complaints}")
endif()

# Each fault is printed as it stands (a fatal error's text would be rewrapped).
set(faults 0)
foreach(ts IN LISTS TS_FILES)
  get_filename_component(name "${ts}" NAME)
  file(READ "${ts}" kept)
  file(READ "${WORK}/${name}" updated)
  if(NOT kept STREQUAL updated)
    execute_process(COMMAND diff -u "${ts}" "${WORK}/${name}" OUTPUT_VARIABLE difference)
    message(NOTICE "${name} is not current with the sources:\n${difference}")
    math(EXPR faults "${faults} + 1")
  endif()
  string(REGEX MATCHALL "<source>[^<]*</source>[^<]*(<[a-z]*comment>[^<]*</[a-z]*comment>[^<]*)*<translation type=\"[a-z]+\""
         open "${updated}")
  foreach(entry IN LISTS open)
    message(NOTICE "${name}: not translated or not current: ${entry}")
    math(EXPR faults "${faults} + 1")
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "The translations are not complete and current. Bring them up to date: cmake --build build --target update_translations, "
                      "then translate what is marked unfinished and delete what is marked vanished.")
endif()
