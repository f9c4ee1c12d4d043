# The hardening that Debian builds its packages with and lintian looks for:
# buffer functions checked where the size is known, and the relocation table
# read-only and bound at start-up. Neither changes a computed value. Included
# before the program's folders, so that every target gets it. Not in debug or
# sanitized builds: the checked functions need optimization, and
# AddressSanitizer checks the same buffers itself.
if(NOT QUELMAR_SANITIZE)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
# ELF only: Windows' PE linker has no such table.
if(NOT WIN32)
  add_link_options(LINKER:-z,relro,-z,now)
endif()
