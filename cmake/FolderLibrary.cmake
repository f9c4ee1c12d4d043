# quelmar_folder_library(TARGET FOLDER SOURCE...): the static library of one
# folder of the program. Its headers are included as "FOLDER/Name.h" and are
# found through an include root of its own in the build tree, which holds a
# link to FOLDER and nothing else. A file therefore sees the headers of its
# own folder and of the folders whose libraries its library links; an
# include of any other folder fails to compile.
function(quelmar_folder_library target folder)
  add_library(${target} STATIC ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/include-roots/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
