# The Debian package's own files, included by packaging.cmake after the program's install
# rules: its maintainer, changelog, manual page and lintian overrides, and the stripping of
# what dh_strip would strip. Only the maintainer is set on other systems.

# Who answers for the package. Debian asks for a name and a mail address, and the project has
# no address of its own to give and invents none. Whoever builds the package to hand it out
# names themselves with DEBFULLNAME and DEBEMAIL, the variables Debian's packaging tools
# (dch, dh_make, debuild) read; without them the package names the project alone, and a
# lintian override says why (installed below).
set(TUNEWELL_MAINTAINER "The ${PROJECT_NAME} project")
set(TUNEWELL_MAINTAINER_HAS_ADDRESS OFF)
if(NOT "$ENV{DEBEMAIL}" STREQUAL "")
    if("$ENV{DEBEMAIL}" MATCHES "<.+>")
        set(TUNEWELL_MAINTAINER "$ENV{DEBEMAIL}")
    elseif(NOT "$ENV{DEBFULLNAME}" STREQUAL "")
        set(TUNEWELL_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
    else()
        message(FATAL_ERROR "DEBEMAIL is set but DEBFULLNAME is not: the package's Maintainer needs both "
            "your name and your address. Set DEBFULLNAME too, or DEBEMAIL='Your Name <address>'.")
    endif()
    set(TUNEWELL_MAINTAINER_HAS_ADDRESS ON)
endif()

if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

# The Debian changelog and the manual page, made from the program's own --help and --version.
# Both are Debian's: built where the Debian tools are, and required for the package.
find_program(TUNEWELL_HELP2MAN help2man NO_CACHE)
find_program(TUNEWELL_DPKG_PARSECHANGELOG dpkg-parsechangelog NO_CACHE)
if(TUNEWELL_PACKAGE AND NOT TUNEWELL_HELP2MAN)
    message(FATAL_ERROR "help2man is missing; the package's manual page, tunewell(1), is made with it from "
        "the program's --help. Install it (as root): apt-get install help2man")
endif()
if(TUNEWELL_PACKAGE AND NOT TUNEWELL_DPKG_PARSECHANGELOG)
    message(FATAL_ERROR "dpkg-parsechangelog is missing; the package's changelog is read with it. "
        "Install it (as root): apt-get install dpkg-dev")
endif()
if(TUNEWELL_HELP2MAN AND TUNEWELL_DPKG_PARSECHANGELOG AND NOT CMAKE_CROSSCOMPILING)
    set(_changelog "${_pkg_src}/changelog")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_changelog}")
    execute_process(COMMAND "${TUNEWELL_DPKG_PARSECHANGELOG}" -l "${_changelog}" -S Version
        OUTPUT_VARIABLE _changelog_version OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT _changelog_version STREQUAL TUNEWELL_PACKAGE_VERSION)
        message(FATAL_ERROR "packaging/changelog's latest entry is ${_changelog_version}, the package is "
            "${TUNEWELL_PACKAGE_VERSION}: add an entry for it")
    endif()
    # Dated like the release, not the build, so that the same sources make the same page.
    if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
        execute_process(COMMAND "${TUNEWELL_DPKG_PARSECHANGELOG}" -l "${_changelog}" -S Timestamp
            OUTPUT_VARIABLE _source_date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    else()
        set(_source_date "$ENV{SOURCE_DATE_EPOCH}")
    endif()

    # gzip -n leaves out the name and time of the uncompressed file, which would differ per build.
    add_custom_command(OUTPUT "${_pkg_out}/changelog.Debian.gz"
        COMMAND "${CMAKE_COMMAND}" -E copy "${_changelog}" "${_pkg_out}/changelog.Debian"
        COMMAND gzip -9nf "${_pkg_out}/changelog.Debian"
        DEPENDS "${_changelog}" VERBATIM)
    # The manual's NAME line, as whatis and apropos list it: the command, then the summary.
    string(SUBSTRING "${TUNEWELL_SUMMARY}" 0 1 _initial)
    string(SUBSTRING "${TUNEWELL_SUMMARY}" 1 -1 _rest)
    string(TOLOWER "${_initial}" _initial)
    set(TUNEWELL_WHATIS "${_initial}${_rest}")
    configure_file("${_pkg_src}/tunewell.h2m.in" "${_pkg_out}/tunewell.h2m" @ONLY)
    add_custom_command(OUTPUT "${_pkg_out}/tunewell.1.gz"
        COMMAND "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${_source_date}" LC_ALL=C.UTF-8
            "${TUNEWELL_HELP2MAN}" --no-info --section=1 "--include=${_pkg_out}/tunewell.h2m"
            "--output=${_pkg_out}/tunewell.1" "$<TARGET_FILE:tunewell>"
        COMMAND gzip -9nf "${_pkg_out}/tunewell.1"
        DEPENDS tunewell "${_pkg_out}/tunewell.h2m" VERBATIM)
    add_custom_target(tunewell_package_docs ALL DEPENDS "${_pkg_out}/changelog.Debian.gz" "${_pkg_out}/tunewell.1.gz")
    install(FILES "${_pkg_out}/changelog.Debian.gz" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tunewell")
    install(FILES "${_pkg_out}/tunewell.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endif()

# What lintian reports and Debian's rules do not fit, each with its reason.
if(TUNEWELL_MAINTAINER_HAS_ADDRESS)
    set(TUNEWELL_MAINTAINER_OVERRIDE "")
else()
    string(JOIN "\n" TUNEWELL_MAINTAINER_OVERRIDE
        "# Built from source by whoever installs it, the package names the project as its"
        "# maintainer, without an address. Whoever builds it to hand it out names themselves"
        "# with DEBFULLNAME and DEBEMAIL, and this override is then left out."
        "tunewell: malformed-contact Maintainer *")
endif()
configure_file("${_pkg_src}/lintian-overrides.in" "${_pkg_out}/lintian-overrides" @ONLY)
install(FILES "${_pkg_out}/lintian-overrides" DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides"
    RENAME tunewell)

# CPack strips the program but leaves the compiler's version notes in .comment, which dh_strip
# removes from every Debian package.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:tunewell>\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()")
