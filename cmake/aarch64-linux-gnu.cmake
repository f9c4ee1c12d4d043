# Cross-compiling for arm64 with Debian's aarch64-linux-gnu-g++ against a sysroot of Debian's arm64
# packages (scripts/arm64-sysroot.sh), named by QUELMAR_ARM64_SYSROOT. Qt's moc, rcc, uic and lrelease
# are the host's: QT_HOST_PATH=/usr on the command line.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
if(NOT QUELMAR_ARM64_SYSROOT)
  message(FATAL_ERROR "QUELMAR_ARM64_SYSROOT names no sysroot (scripts/arm64-sysroot.sh prints one)")
endif()
# The compiler checks' own projects see the same sysroot.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUELMAR_ARM64_SYSROOT)
set(CMAKE_SYSROOT ${QUELMAR_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Qt's dependencies found through pkg-config are the sysroot's too.
set(ENV{PKG_CONFIG_LIBDIR} ${QUELMAR_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${QUELMAR_ARM64_SYSROOT}/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${QUELMAR_ARM64_SYSROOT})
