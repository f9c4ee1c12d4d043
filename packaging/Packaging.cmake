# Desktop integration: the icon resource, the install layout that Debian users
# expect, and the .deb (DebianPackage.cmake). Included from the top level after
# the program's folders, so that the program's target exists here when it is
# built at all.
include(GNUInstallDirs)

set(QUELMAR_APP_ID org.example.Quelmar)
set(QUELMAR_RELEASE_DATE 2026-12-23)
set(QUELMAR_ICON_SIZES 16 32 48 64 128 256)
set(QUELMAR_ICON_DIR ${PROJECT_SOURCE_DIR}/resources/icons)

if(TARGET quelmar_ui)
  add_subdirectory(${QUELMAR_ICON_DIR} ${PROJECT_BINARY_DIR}/resources/icons)
endif()

# The metainfo carries the version of the top-level project().
set(QUELMAR_DESKTOP_FILE ${PROJECT_SOURCE_DIR}/packaging/${QUELMAR_APP_ID}.desktop)
set(QUELMAR_METAINFO_FILE ${PROJECT_BINARY_DIR}/packaging/${QUELMAR_APP_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${QUELMAR_APP_ID}.metainfo.xml.in ${QUELMAR_METAINFO_FILE}
               @ONLY)

# On Windows quelmar.exe carries its icon, manifest and version block.
if(WIN32 AND TARGET quelmar)
  add_subdirectory(${PROJECT_SOURCE_DIR}/resources/windows ${PROJECT_BINARY_DIR}/resources/windows)
endif()

# quelmar-trace installs itself (tools/trace).
if(TARGET quelmar)
  install(TARGETS quelmar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${QUELMAR_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUELMAR_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${QUELMAR_ICON_SIZES})
  install(FILES ${QUELMAR_ICON_DIR}/quelmar-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QUELMAR_APP_ID}.png)
endforeach()
install(FILES ${QUELMAR_ICON_DIR}/quelmar.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QUELMAR_APP_ID}.svg)

include(${CMAKE_CURRENT_LIST_DIR}/Documents.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/DebianPackage.cmake)
