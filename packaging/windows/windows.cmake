# The Windows program and its packages: a portable zip and a 64-bit NSIS installer. Both hold
# the same flat folder, as Windows programs are laid out: the exe, the licences and a read-me.
# Included by packaging.cmake, which has made the resource script and the manifest.

target_sources(tunewell PRIVATE "${_pkg_out}/tunewell.rc")
# A GUI program: started from Explorer it opens no console window beside its own.
set_target_properties(tunewell PROPERTIES WIN32_EXECUTABLE ON)
# Static, runtime included, so the exe imports only Windows' own DLLs and runs from the zip as
# it is; what it does not call is dropped (Qt is built with a section per function).
target_link_options(tunewell PRIVATE -static -Wl,--gc-sections)

# Qt's licences, and where its source comes from, are put beside it when ./scripts/windows
# builds it.
set(_qt_licences "${QT6_INSTALL_PREFIX}/share/doc/qt6-base")
if(NOT EXISTS "${_qt_licences}/SOURCE.txt")
    message(FATAL_ERROR "${_qt_licences} lacks Qt's licences: use the Windows Qt that ./scripts/windows builds")
endif()
find_file(TUNEWELL_FONT_LICENCE copyright PATHS /usr/share/doc/fonts-liberation2 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
    DOC "Liberation Sans' copyright and licence, shipped with the font built into the program")
if(NOT TUNEWELL_FONT_LICENCE)
    message(FATAL_ERROR "/usr/share/doc/fonts-liberation2/copyright is missing: install fonts-liberation2")
endif()

# Windows' own editors want CR LF.
set(_win_out "${_pkg_out}/windows")
configure_file("${_pkg_src}/windows/README.txt.in" "${_win_out}/README.txt" @ONLY NEWLINE_STYLE CRLF)
configure_file("${PROJECT_SOURCE_DIR}/LICENSE" "${_win_out}/LICENSE.txt" @ONLY NEWLINE_STYLE CRLF)
configure_file("${TUNEWELL_FONT_LICENCE}" "${_win_out}/Liberation Sans.txt" @ONLY NEWLINE_STYLE CRLF)

install(TARGETS tunewell RUNTIME DESTINATION .)
install(FILES "${_win_out}/README.txt" "${_win_out}/LICENSE.txt" DESTINATION .)
install(FILES "${_win_out}/Liberation Sans.txt" DESTINATION licenses)
install(DIRECTORY "${_qt_licences}/" DESTINATION licenses/Qt)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_PACKAGE_VENDOR "${TUNEWELL_VENDOR}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${TUNEWELL_SUMMARY}")
set(CPACK_PACKAGE_FILE_NAME "tunewell-${PROJECT_VERSION}-windows-x64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${PROJECT_NAME}")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${PROJECT_NAME}")
set(CPACK_PACKAGE_EXECUTABLES tunewell "${PROJECT_NAME}")
set(CPACK_RESOURCE_FILE_LICENSE "${_win_out}/LICENSE.txt")
set(CPACK_STRIP_FILES ON)

# Debian's makensis writes a 32-bit installer unless told otherwise; a 64-bit one installs
# where 64-bit programs go, and runs where there is no 32-bit Windows layer.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_NSIS_DISPLAY_NAME "${PROJECT_NAME}")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME tunewell.exe)
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/assets/icon/tunewell.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/assets/icon/tunewell.ico")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# CPack's uninstaller removes the program's own registry key but leaves the publisher's key
# above it, empty; these run before its own removals. (NSIS' single quotes and doubled
# backslashes survive CPack's config file.)
string(JOIN "\n" CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "DeleteRegKey SHCTX 'Software\\\\${TUNEWELL_VENDOR}\\\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}'"
    "DeleteRegKey /ifempty SHCTX 'Software\\\\${TUNEWELL_VENDOR}'")
# The GPL asks no one to agree to it before using the program.
set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
include(CPack)
