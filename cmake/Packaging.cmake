# A Debian package made by CPack from the install rules. Library dependencies
# come from the binaries (dpkg-shlibdeps); the fonts and Qt's platform
# plugins, which no binary links, from the "run" line of tools/packages.txt.
file(STRINGS ${PROJECT_SOURCE_DIR}/tools/packages.txt run_packages REGEX "^run:")
string(REGEX REPLACE "^run: *" "" run_packages "${run_packages}")
string(REGEX REPLACE " +" ", " run_packages "${run_packages}")

# The documentation as Debian lays it out: the licence in the machine-readable
# copyright format (the MIT licence is called Expat there), the changelog and
# the manual page, compressed with gzip -9n. Each package has its own copy.
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/lumvarda)
set(lookup_docdir ${CMAKE_INSTALL_DATADIR}/doc/lumvarda-lookup)

file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" unused "${licence}")
set(copyright_holders "${CMAKE_MATCH_1}")
string(FIND "${licence}" "Permission is hereby granted" licence_start)
string(SUBSTRING "${licence}" ${licence_start} -1 licence_text)
string(STRIP "${licence_text}" licence_text)
string(REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
string(REPLACE "\n" "\n " licence_text " ${licence_text}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/doc/copyright @ONLY CONTENT "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}

Files: *
Copyright: ${copyright_holders}
License: Expat
${licence_text}
")
install(FILES ${PROJECT_BINARY_DIR}/doc/copyright DESTINATION ${docdir})
install(FILES ${PROJECT_BINARY_DIR}/doc/copyright DESTINATION ${lookup_docdir} COMPONENT lookup)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/cmake/debian-changelog)

# The changelog's latest entry names the version being packaged.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/debian-changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^lumvarda \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "cmake/debian-changelog starts with \"${changelog_top}\", not version ${PROJECT_VERSION}")
endif()

# lumvarda_install_gzipped(SOURCE NAME DESTINATION COMPONENT)
function(lumvarda_install_gzipped source name destination component)
    set(copy ${PROJECT_BINARY_DIR}/doc/${component}/${name})
    add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
        COMMAND gzip -9nf ${copy}
        DEPENDS ${source} VERBATIM)
    add_custom_target(${component}_${name}_gz ALL DEPENDS ${copy}.gz)
    install(FILES ${copy}.gz DESTINATION ${destination} COMPONENT ${component})
endfunction()
lumvarda_install_gzipped(${PROJECT_SOURCE_DIR}/cmake/debian-changelog changelog ${docdir} lumvarda)
lumvarda_install_gzipped(${LUMVARDA_MANUAL_PAGE} lumvarda.1 ${CMAKE_INSTALL_MANDIR}/man1 lumvarda)
lumvarda_install_gzipped(${PROJECT_SOURCE_DIR}/cmake/debian-changelog changelog ${lookup_docdir} lookup)
lumvarda_install_gzipped(${LUMVARDA_LOOKUP_MANUAL_PAGE} lumvarda-lookup.1
    ${CMAKE_INSTALL_MANDIR}/man1 lookup)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumvarda)
set(CPACK_PACKAGE_VENDOR "The Lumvarda developers")
set(CPACK_PACKAGE_CONTACT "The Lumvarda developers <lumvarda@example.org>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)

# One package per component. Each description's first line is its summary:
# CPackDeb puts a summary of its own before both descriptions unless that
# summary is CPack's default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL lumvarda lookup)
set(CPACK_DEBIAN_LUMVARDA_PACKAGE_NAME lumvarda)
set(CPACK_DEBIAN_LUMVARDA_DESCRIPTION "tells whether an Uzbek word is written with x or with h\n\
Type an Uzbek word written with x or h at the doubtful place, click OK, and\n\
the correct spelling appears in the thought bubble of a cartoon ladybird.")
set(CPACK_DEBIAN_LUMVARDA_PACKAGE_DEPENDS "${run_packages}")
set(CPACK_DEBIAN_LUMVARDA_PACKAGE_RECOMMENDS lumvarda-lookup)
# The terminal program needs only the C++ runtime, which dpkg-shlibdeps finds.
set(CPACK_DEBIAN_LOOKUP_PACKAGE_NAME lumvarda-lookup)
set(CPACK_DEBIAN_LOOKUP_PACKAGE_SECTION text)
set(CPACK_DEBIAN_LOOKUP_DESCRIPTION "checks x and h in Uzbek words and texts, from the terminal\n\
The word list of Lumvarda for scripts, editors and the shell: answers words\n\
typed with x or h at the doubtful place, in any case and with any apostrophe\n\
sign, and finds (or corrects) the words of a text that have the wrong letter,\n\
in the FILE:LINE:COLUMN form that editors read.")

# The input method engine (component "ibus", src/ibus): its own package,
# which IBus starts.
set(ibus_docdir ${CMAKE_INSTALL_DATADIR}/doc/lumvarda-ibus)
install(FILES ${PROJECT_BINARY_DIR}/doc/copyright DESTINATION ${ibus_docdir} COMPONENT ibus)
lumvarda_install_gzipped(${PROJECT_SOURCE_DIR}/cmake/debian-changelog changelog ${ibus_docdir} ibus)
lumvarda_install_gzipped(${LUMVARDA_IBUS_MANUAL_PAGE} lumvarda-ibus.1 ${CMAKE_INSTALL_MANDIR}/man1 ibus)
list(APPEND CPACK_COMPONENTS_ALL ibus)
set(CPACK_DEBIAN_IBUS_PACKAGE_NAME lumvarda-ibus)
set(CPACK_DEBIAN_IBUS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_IBUS_PACKAGE_DEPENDS ibus)
set(CPACK_DEBIAN_IBUS_DESCRIPTION "sets x and h right in Uzbek words while typing, through IBus\n\
An input method engine for IBus (\"lumvarda\", language Uzbek) that keeps the\n\
keyboard layout in use and corrects a wrong x or h in each word as the word\n\
ends, keeping its capitals, apostrophe signs and endings, in every program\n\
that takes its text through IBus. Backspace right after a correction takes\n\
it back.")

# The lexicon (component "lexicon", tools/lexicon): data of other licences,
# made from Debian's packages, in a package of its own that names them.
if(TARGET lexicon)
    set(lexicon_docdir ${CMAKE_INSTALL_DATADIR}/doc/lumvarda-lexicon)
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/lexicon-copyright DESTINATION ${lexicon_docdir}
        RENAME copyright COMPONENT lexicon)
    lumvarda_install_gzipped(${PROJECT_SOURCE_DIR}/cmake/debian-changelog changelog ${lexicon_docdir} lexicon)
    list(APPEND CPACK_COMPONENTS_ALL lexicon)
    set(CPACK_DEBIAN_LEXICON_PACKAGE_NAME lumvarda-lexicon)
    set(CPACK_DEBIAN_LEXICON_PACKAGE_ARCHITECTURE all)
    set(CPACK_DEBIAN_LEXICON_PACKAGE_SECTION text)
    set(CPACK_DEBIAN_LEXICON_PACKAGE_ENHANCES "lumvarda-lookup, lumvarda-ibus")
    set(CPACK_DEBIAN_LOOKUP_PACKAGE_RECOMMENDS lumvarda-lexicon)
    set(CPACK_DEBIAN_IBUS_PACKAGE_RECOMMENDS lumvarda-lexicon)
    set(CPACK_DEBIAN_LEXICON_DESCRIPTION "Uzbek words with x or h, beyond Lumvarda's word list\n\
A lexicon of Uzbek words written with x or h, made from the Cyrillic word\n\
lists of Debian's packages (hunspell-uz, tesseract-ocr-uzb-cyrl, the\n\
translations of GTK and GNOME, CLDR), where the Cyrillic alphabet tells the\n\
two letters apart. The checks of lumvarda-lookup and lumvarda-ibus consult it\n\
after the built-in list, to find the wrong letter in more words and names.")
endif()

include(CPack)
