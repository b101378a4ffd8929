# A Debian package made by CPack from the install rules. Library dependencies
# come from the binaries (dpkg-shlibdeps); the fonts and Qt's platform
# plugins, which no binary links, from the "run" line of tools/packages.txt.
file(STRINGS ${PROJECT_SOURCE_DIR}/tools/packages.txt run_packages REGEX "^run:")
string(REGEX REPLACE "^run: *" "" run_packages "${run_packages}")
string(REGEX REPLACE " +" ", " run_packages "${run_packages}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumvarda)
set(CPACK_PACKAGE_VENDOR "The Lumvarda developers")
set(CPACK_PACKAGE_CONTACT "The Lumvarda developers <lumvarda@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tells whether an Uzbek word is written with x or with h")
set(CPACK_PACKAGE_DESCRIPTION "Type an Uzbek word written with x or h at the doubtful place, click OK, and\n\
the correct spelling appears in the thought bubble of a cartoon ladybird.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${run_packages}")
set(CPACK_STRIP_FILES ON)
include(CPack)
