# The documents that go beside the programs: a manual page for each program
# that is built, and the package's copyright and changelog. Pages and the
# changelog are installed compressed as Debian wants them, with gzip -9n so
# that neither a file name nor a time stamp makes two builds differ.
find_program(QUELMAR_GZIP gzip REQUIRED)

# Compresses SOURCE into the build folder as NAME.gz and appends the result to
# the list named by OUT.
function(quelmar_gzip source name out)
  set(gz ${PROJECT_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${gz} COMMAND sh -c "\"$1\" -9nc \"$2\" > \"$3\"" sh ${QUELMAR_GZIP} ${source} ${gz}
                     DEPENDS ${source} VERBATIM)
  set(${out} ${${out}} ${gz} PARENT_SCOPE)
endfunction()

set(quelmar_documents)
# packaging/man/NAME.S is the page of program NAME in section S.
file(GLOB QUELMAR_MAN_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/man/*.[1-9])
foreach(page ${QUELMAR_MAN_PAGES})
  get_filename_component(file ${page} NAME)
  get_filename_component(program ${page} NAME_WLE)
  get_filename_component(section ${page} LAST_EXT)
  string(SUBSTRING ${section} 1 -1 section)
  quelmar_gzip(${page} man/${file} quelmar_documents)
  if(TARGET ${program})
    install(FILES ${PROJECT_BINARY_DIR}/packaging/man/${file}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endif()
endforeach()

# A native package's changelog is changelog.gz, not changelog.Debian.gz.
set(QUELMAR_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog)
quelmar_gzip(${QUELMAR_CHANGELOG} changelog quelmar_documents)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_custom_target(quelmar_documents ALL DEPENDS ${quelmar_documents})
