# What `cmake --install` puts in place: the static library with every header
# under include/vesk/ (they include each other by their tree paths), the
# trainer, the stand-in simulator to test one's own trainer against, a CMake
# package giving vesk::vesk and a pkg-config file.
include(CMakePackageConfigHelpers)

set(VESK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vesk)

install(TARGETS vesk EXPORT veskTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/vesk/
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vesk
        FILES_MATCHING PATTERN "*.h")
install(FILES ${VESK_GENERATED_INCLUDE_DIR}/vesk/version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vesk)

if(TARGET trainer)
  install(TARGETS trainer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# Installed under a name that says what it is next to the user's own programs.
install(PROGRAMS $<TARGET_FILE:standin_simulator>
        DESTINATION ${CMAKE_INSTALL_BINDIR}
        RENAME vesk-standin-simulator)

install(EXPORT veskTargets NAMESPACE vesk:: DESTINATION ${VESK_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/veskConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/veskConfig.cmake
                              INSTALL_DESTINATION ${VESK_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/veskConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/veskConfig.cmake ${PROJECT_BINARY_DIR}/veskConfigVersion.cmake
        DESTINATION ${VESK_CMAKE_DIR})

# The .pc file finds its prefix from its own place, so that an extracted
# package or a moved prefix works as well as the installed one.
file(RELATIVE_PATH VESK_PC_PREFIX_FROM_PCDIR
     "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" VESK_PC_PREFIX_FROM_PCDIR "${VESK_PC_PREFIX_FROM_PCDIR}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/vesk.pc.in ${PROJECT_BINARY_DIR}/vesk.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vesk.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
