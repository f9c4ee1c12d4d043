# Run by cpack after the programs have been installed, stripped, into the
# package's tree: removes what strip leaves and Debian's own packages do not
# carry, the compiler's .comment and .note sections (as dh_strip does).
file(GLOB programs ${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*)
foreach(program ${programs})
  execute_process(COMMAND ${CPACK_QUELMAR_STRIP} --remove-section=.comment --remove-section=.note ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
