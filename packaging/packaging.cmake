# Installs the program with its desktop entry, icons and AppStream metadata, generates the
# files among them that show the version, from the project() call, and builds the Debian package.

include(GNUInstallDirs)

set(_pkg_src "${CMAKE_CURRENT_LIST_DIR}")
set(_pkg_out "${PROJECT_BINARY_DIR}/packaging")

set(TUNEWELL_RELEASE_DATE "2026-12-18")
# Shown by menus, software centers and the package manager, so written in TUNEWELL_LANGUAGE.
set(TUNEWELL_GENERIC_NAME "Main Jet Calculator")
set(TUNEWELL_SUMMARY "Recommend the carburetor main jet size for a Triumph motorcycle")

# Windows wants four plain numbers. The version's fields keep their leading zeros in CMake
# ("04", "0002"), and its third field is the build number, which Windows shows last.
math(EXPR _major "${PROJECT_VERSION_MAJOR}")
math(EXPR _minor "${PROJECT_VERSION_MINOR}")
math(EXPR _build "${PROJECT_VERSION_PATCH}")
set(TUNEWELL_VERSION_COMMAS "${_major},${_minor},0,${_build}")

# Windows names a language by number; only the one the program is written in is needed.
if(TUNEWELL_LANGUAGE STREQUAL "en-US")
    set(TUNEWELL_RC_LANGUAGE_HEX "0409")
else()
    message(FATAL_ERROR "No Windows language number known for ${TUNEWELL_LANGUAGE}")
endif()
math(EXPR TUNEWELL_RC_PRIMARY_LANGUAGE "0x${TUNEWELL_RC_LANGUAGE_HEX} & 0x3ff" OUTPUT_FORMAT HEXADECIMAL)
math(EXPR TUNEWELL_RC_SUBLANGUAGE "0x${TUNEWELL_RC_LANGUAGE_HEX} >> 10" OUTPUT_FORMAT HEXADECIMAL)

configure_file("${_pkg_src}/tunewell.desktop.in" "${_pkg_out}/${TUNEWELL_APP_ID}.desktop" @ONLY)
configure_file("${_pkg_src}/tunewell.metainfo.xml.in" "${_pkg_out}/${TUNEWELL_APP_ID}.metainfo.xml" @ONLY)
configure_file("${_pkg_src}/tunewell.rc.in" "${_pkg_out}/tunewell.rc" @ONLY)

if(WIN32)
    target_sources(tunewell PRIVATE "${_pkg_out}/tunewell.rc")
endif()

install(TARGETS tunewell RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${_pkg_out}/${TUNEWELL_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${_pkg_out}/${TUNEWELL_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(_size 16 32 48 64 128 256)
    install(FILES "${PROJECT_SOURCE_DIR}/assets/icon/tunewell-${_size}.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps"
        RENAME "${TUNEWELL_APP_ID}.png")
endforeach()
install(FILES "${PROJECT_SOURCE_DIR}/assets/icon/tunewell.svg"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
    RENAME "${TUNEWELL_APP_ID}.svg")

install(FILES "${_pkg_src}/copyright" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tunewell")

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
elseif(TUNEWELL_PACKAGE)
    message(STATUS "The package names no maintainer address; to hand it out, set DEBFULLNAME and DEBEMAIL to yours")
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
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:tunewell>\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endif()

# Without dpkg-shlibdeps CPack only warns and writes a Depends without the Qt libraries: a
# package that installs anywhere and then cannot start. So its tools are required up front.
if(TUNEWELL_PACKAGE)
    find_program(TUNEWELL_DPKG_SHLIBDEPS dpkg-shlibdeps NO_CACHE)
    find_program(TUNEWELL_FILE file NO_CACHE)
    if(NOT TUNEWELL_DPKG_SHLIBDEPS)
        message(FATAL_ERROR "dpkg-shlibdeps is missing; the package needs it to depend on the Qt libraries. "
            "Install it (as root): apt-get install dpkg-dev")
    endif()
    if(NOT TUNEWELL_FILE)
        message(FATAL_ERROR "file is missing; CPack needs it to find the executables it reads dependencies from. "
            "Install it (as root): apt-get install file")
    endif()
endif()

# Debian wants a lower-case package name.
set(CPACK_PACKAGE_NAME tunewell)
set(CPACK_PACKAGE_VENDOR "The ${PROJECT_NAME} project")
set(CPACK_PACKAGE_CONTACT "${TUNEWELL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${TUNEWELL_SUMMARY}")
# Debian shows the long description as written, so it is wrapped here.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Describe the bike's setup in one window (exhaust pipes and their baffles,"
    "air filter, airbox, needles, pilot jet, needle shims, riding elevation),"
    "press Calculate and read the recommended main jet size, exact to the half"
    "size.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE "${TUNEWELL_PACKAGE_REVISION}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plug-ins at run time, out of dpkg-shlibdeps' sight: X11 is needed,
# Wayland is wanted on a Wayland desktop, where X11 still works through XWayland.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# Checked in the package once it is made; a package that lacks one is deleted.
set(CPACK_TUNEWELL_NEEDED_DEPENDS libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins)
set(CPACK_POST_BUILD_SCRIPTS "${_pkg_src}/check_package.cmake")
include(CPack)
