# quelmar_hardening: the hardening that Debian builds its packages with and
# lintian looks for: buffer functions checked where the size is known, and
# the relocation table read-only and bound at start-up. Neither changes a
# computed value. Linked by every folder library (cmake/FolderLibrary.cmake),
# so every program built on them gets it. No checked functions in debug or
# sanitized builds: they need optimization, and AddressSanitizer checks the
# same buffers itself.
add_library(quelmar_hardening INTERFACE)
if(NOT QUELMAR_SANITIZE AND NOT QUELMAR_FUZZ)
  target_compile_definitions(quelmar_hardening INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
target_link_options(quelmar_hardening INTERFACE LINKER:-z,relro,-z,now)
