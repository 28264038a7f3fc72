# Installs the program with its desktop entry, icons and AppStream metadata, generates the
# files among them that show the version, from the project() call, and builds the Debian package.

include(GNUInstallDirs)

set(_pkg_src "${CMAKE_CURRENT_LIST_DIR}")
set(_pkg_out "${PROJECT_BINARY_DIR}/packaging")

# The release date is the date of the changelog's latest entry, read here without Debian's tools,
# which a Windows or web build may lack: its trailer line ends "Fri, 18 Dec 2026 12:00:00 +0000".
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_pkg_src}/changelog")
file(STRINGS "${_pkg_src}/changelog" _trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT _trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "packaging/changelog's latest entry has no date CMake can read: '${_trailer}'")
endif()
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND _months "${CMAKE_MATCH_2}" _month)
if(_month LESS 0)
    message(FATAL_ERROR "packaging/changelog's latest entry has the month '${CMAKE_MATCH_2}'")
endif()
math(EXPR _month "${_month} + 1")
math(EXPR _day "${CMAKE_MATCH_1}")
foreach(_part _month _day)
    if(${_part} LESS 10)
        set(${_part} "0${${_part}}")
    endif()
endforeach()
set(TUNEWELL_RELEASE_DATE "${CMAKE_MATCH_3}-${_month}-${_day}")
# Shown by menus, software centers and the package manager, so written in TUNEWELL_LANGUAGE.
set(TUNEWELL_VENDOR "The ${PROJECT_NAME} project")
string(SUBSTRING "${TUNEWELL_RELEASE_DATE}" 0 4 _year)
set(TUNEWELL_COPYRIGHT "Copyright (C) ${_year} ${TUNEWELL_VENDOR}")

configure_file("${_pkg_src}/tunewell.desktop.in" "${_pkg_out}/${TUNEWELL_APP_ID}.desktop" @ONLY)
configure_file("${_pkg_src}/tunewell.metainfo.xml.in" "${_pkg_out}/${TUNEWELL_APP_ID}.metainfo.xml" @ONLY)
# Made on every platform, so that the packaging tests can read the resource script.
set(TUNEWELL_RESOURCES_DIR "${_pkg_out}")
set(TUNEWELL_ICON "${PROJECT_SOURCE_DIR}/assets/icon/tunewell.ico")
set(TUNEWELL_MANIFEST_IN "${_pkg_src}/windows/tunewell.manifest.in")
include("${_pkg_src}/windows/resources.cmake")

if(WIN32)
    include("${_pkg_src}/windows/windows.cmake")
    return()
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

# The Debian package's own files: its maintainer, changelog, manual page and lintian overrides.
include("${_pkg_src}/debian.cmake")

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
set(CPACK_PACKAGE_VENDOR "${TUNEWELL_VENDOR}")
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
