# `cpack -G DEB` in the build folder makes quelmar_<version>_<arch>.deb. The
# library dependencies come from dpkg-shlibdeps; what the program only loads at
# run time (Qt's platform plugins, the font for the Cyrillic texts) is named
# here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quelmar)
set(CPACK_PACKAGE_VENDOR "example.org")
set(CPACK_PACKAGE_CONTACT "Quelmar maintainers <quelmar@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://example.org/quelmar")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "electrons in an electrostatic field, in 3-D")
# Debian shows the description as it stands, so it is wrapped by hand.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Quelmar simulates electrons moving in the electrostatic field of a small"
  "electrode arrangement: an earthed plate along the top, an earthed plate on"
  "the left of the floor, a narrow cathode in the middle and a wide anode on"
  "the right. It solves the potential for the voltages entered on its control"
  "panel, releases electrons from the left floor plate and draws their flight"
  "in 3-D with OpenGL, optionally over a colour map of the potential."
  ""
  "The package also carries quelmar-trace, which runs the same simulation"
  "without a window from a script and prints its exact state.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianStrip.cmake)
# The strip of the programs' own CPU (a cross build's).
set(CPACK_QUELMAR_STRIP ${CMAKE_STRIP})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# A package for another CPU (scripts/arm64.sh) names its architecture, and the
# packages of its libraries as dpkg-shlibdeps found them in the target's
# sysroot: cpack's own run of it would look in the host's package database.
set(QUELMAR_DEB_ARCHITECTURE "" CACHE STRING "the .deb's architecture, where it is not the host's")
set(QUELMAR_DEB_LIBRARY_DEPENDS "" CACHE STRING "the libraries' packages, where cpack cannot find them")
if(QUELMAR_DEB_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${QUELMAR_DEB_ARCHITECTURE})
endif()
if(TARGET quelmar)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
  # Qt's own texts (the buttons of message boxes) in the user's language.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
endif()

if(QUELMAR_DEB_LIBRARY_DEPENDS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  list(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS "${QUELMAR_DEB_LIBRARY_DEPENDS}")
  list(JOIN CPACK_DEBIAN_PACKAGE_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
