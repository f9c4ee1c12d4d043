# quelmar_folder_library(TARGET FOLDER SOURCE...): the static library of one
# folder of the program. Its headers are included as "FOLDER/Name.h" and are
# found through an include root of its own in the build tree, which holds a
# link to FOLDER and nothing else. A file therefore sees the headers of its
# own folder and of the folders whose libraries its library links; an
# include of any other folder fails to compile.
function(quelmar_folder_library target folder)
  add_library(${target} STATIC ${ARGN})
  quelmar_include_root(${target} PUBLIC ${folder})
  target_link_libraries(${target} PUBLIC quelmar_warnings quelmar_sanitizers quelmar_hardening)
endfunction()

# quelmar_include_root(TARGET PUBLIC|INTERFACE FOLDER): FOLDER's headers
# reachable as "FOLDER/Name.h" from TARGET and whatever links it.
function(quelmar_include_root target scope folder)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()
