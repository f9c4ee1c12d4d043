# How the program's own code is built, as interface targets that every folder
# library links PUBLIC, so the tests and benchmarks built on a library are
# built alike and a sanitized library is always linked with its runtime.
#   quelmar_warnings    -Wall -Wextra
#   quelmar_sanitizers  AddressSanitizer and UndefinedBehaviorSanitizer with
#                       QUELMAR_SANITIZE; with QUELMAR_FUZZ the same for
#                       libFuzzer, with its coverage instrumentation
# The model's exactness flags are its own (model/CMakeLists.txt), the
# release hardening is packaging/Hardening.cmake's quelmar_hardening.
add_library(quelmar_warnings INTERFACE)
target_compile_options(quelmar_warnings INTERFACE -Wall -Wextra)

add_library(quelmar_sanitizers INTERFACE)
if(QUELMAR_FUZZ)
  # UBSan's pointer-overflow check makes the relaxation sweep ten times
  # slower (2 s a solve) and adds little to ASan and the array-bounds check.
  target_compile_options(quelmar_sanitizers INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                      -fno-sanitize=pointer-overflow -fno-sanitize-recover=all
                                                      -fno-omit-frame-pointer)
  target_link_options(quelmar_sanitizers INTERFACE -fsanitize=address,undefined)
elseif(QUELMAR_SANITIZE)
  target_compile_options(quelmar_sanitizers INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
                                                      -fno-omit-frame-pointer)
  target_link_options(quelmar_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
