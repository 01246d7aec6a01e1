# `cpack` (through `make package`) turns the install rules into a Debian
# package vesk_<version>-<release>_<arch>.deb that installs under /usr. The
# library lands in the multiarch directory (/usr/lib/<triplet>) when the tree
# was configured with CMAKE_INSTALL_PREFIX=/usr, as `make package` does:
# GNUInstallDirs picks that directory only for the /usr prefix.
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  message(STATUS "vesk: configured for ${CMAKE_INSTALL_PREFIX}; a package built "
                 "here keeps the library in /usr/${CMAKE_INSTALL_LIBDIR}")
endif()

# The Debian documents every package carries: the copyright in the
# machine-readable format and the changelog, compressed as policy asks
# (gzip -9n: no name or time stamp inside, so the same file every build).
set(VESK_DEB_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/vesk)
set(VESK_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
find_program(VESK_GZIP gzip REQUIRED)
# Made when the tree is configured, not built: `cmake --install` must work
# from a tree built for some targets only (`make demo` builds its programs
# alone).
execute_process(COMMAND ${VESK_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog
                OUTPUT_FILE ${VESK_CHANGELOG_GZ}
                RESULT_VARIABLE VESK_GZIP_RESULT)
if(NOT VESK_GZIP_RESULT EQUAL 0)
  message(FATAL_ERROR "gzip could not compress packaging/changelog: ${VESK_GZIP_RESULT}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/packaging/changelog)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${VESK_CHANGELOG_GZ}
        DESTINATION ${VESK_DEB_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The Debian revision: the packaging of this version, counted in
# packaging/changelog, whose first entry must name the same full version.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog VESK_CHANGELOG_HEAD LIMIT_COUNT 1)
if(NOT VESK_CHANGELOG_HEAD MATCHES
   "^vesk \\(${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}\\) ")
  message(FATAL_ERROR "packaging/changelog begins \"${VESK_CHANGELOG_HEAD}\"; its first "
                      "entry must be vesk (${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "client library for writing trainers of the 2D soccer simulator")
# The long description below the summary line, one paragraph; CPack indents
# it as control files want.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "vesk connects to the trainer port of the RoboCup soccer simulator 2D, keeps a
model of the whole field from its global view and lets a program derived from
its trainer agent move the ball and the players, change play modes and player
types, and record each trial of a drill. This package holds the static
library with its headers, CMake and pkg-config files, the shooting drill
trainer (vesk-trainer), the trial report tool (vesk-drill-report), the
campaign runner (vesk-drill-campaign), which runs the drill many times in
parallel, each run against a simulator of its own, and merges the records,
and a stand-in simulator (vesk-standin-simulator) to test a trainer against.")
set(CPACK_PACKAGE_CONTACT "vesk developers <vesk-developers@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# Headers, a static library and programs: what a user compiling against the
# package needs (zlib, named in the link interface, and the libraries whose
# headers a public header includes: see install.cmake), and the C++ runtime
# the programs run on, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${VESK_PUBLIC_DEB_DEPENDS}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
