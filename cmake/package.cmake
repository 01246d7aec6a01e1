# `cpack` (through `make package`) turns the install rules into a Debian
# package vesk_<version>_<arch>.deb that installs under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Client library for writing trainers of the 2D soccer simulator")
set(CPACK_PACKAGE_CONTACT "vesk developers <vesk@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
# The headers include Boost's and the exported link interface names zlib and
# the JSON library: a user building against the package needs all three.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libboost-dev, zlib1g-dev, nlohmann-json3-dev")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
include(CPack)
