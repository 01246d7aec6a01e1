# What `cmake --install` puts in place: the static library with the public
# headers under include/vesk/ (at their tree paths, as they include each
# other), the trainer and the report tool under names of their own, the
# stand-in simulator to test one's own trainer against, a CMake package giving
# vesk::vesk and a pkg-config file.
include(CMakePackageConfigHelpers)

set(VESK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vesk)

install(TARGETS vesk EXPORT veskTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

# Only the listed headers: the rest are internals a user must not come to
# depend on. The list's comment lines start with "#".
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/public_headers.txt VESK_PUBLIC_HEADERS
     REGEX "^vesk/")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/cmake/public_headers.txt)
foreach(header ${VESK_PUBLIC_HEADERS})
  get_filename_component(header_dir ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header}
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${header_dir})
endforeach()
# What a user compiling against the headers needs besides the library: zlib
# for the link, and the Debian packages of any library a public header still
# includes (none is wanted: Boost and the JSON library are used inside only).
set(VESK_PUBLIC_DEB_DEPENDS zlib1g-dev)
foreach(header ${VESK_PUBLIC_HEADERS})
  file(STRINGS ${PROJECT_SOURCE_DIR}/${header} boost_includes REGEX "^#include <boost/")
  if(boost_includes AND NOT "libboost-dev" IN_LIST VESK_PUBLIC_DEB_DEPENDS)
    list(APPEND VESK_PUBLIC_DEB_DEPENDS libboost-dev)
  endif()
endforeach()
list(JOIN VESK_PUBLIC_DEB_DEPENDS ", " VESK_PUBLIC_DEB_DEPENDS)
install(FILES ${VESK_GENERATED_INCLUDE_DIR}/vesk/version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vesk)

# The programs go next to the user's own, so their installed names say whose
# they are; the build tree keeps the short names.
set(VESK_INSTALLED_PROGRAMS
    trainer vesk-trainer
    drill_report vesk-drill-report
    drill_campaign vesk-drill-campaign
    standin_simulator vesk-standin-simulator)
set(VESK_INSTALLED_PROGRAM_NAMES)
while(VESK_INSTALLED_PROGRAMS)
  list(POP_FRONT VESK_INSTALLED_PROGRAMS target installed_name)
  if(TARGET ${target})
    install(PROGRAMS $<TARGET_FILE:${target}>
            DESTINATION ${CMAKE_INSTALL_BINDIR}
            RENAME ${installed_name})
    list(APPEND VESK_INSTALLED_PROGRAM_NAMES ${installed_name})
  endif()
endwhile()

# `cmake --install --strip` and the package (CPACK_STRIP_FILES) strip what was
# installed: the programs entirely, the library of its debug information only
# (its symbols are what users link against). Renamed programs are not targets
# install() knows how to strip, hence the explicit step.
if(CMAKE_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
      foreach(program ${VESK_INSTALLED_PROGRAM_NAMES})
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment
                                --remove-section=.note \"\${root}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                        COMMAND_ERROR_IS_FATAL ANY)
      endforeach()
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug --remove-section=.comment
                              --remove-section=.note --enable-deterministic-archives
                              \"\${root}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:vesk>\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endif()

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
