# The Windows program and its packages: a portable zip and a 64-bit NSIS installer. Both hold
# the same flat folder, as Windows programs are laid out: the exe, the licenses and a read-me.
# Beside them, the source archive of the same version. Included by packaging.cmake, which has
# made the resource script and the manifest.

tunewell_windows_resources(tunewell)
# A GUI program: started from Explorer it opens no console window beside its own.
set_target_properties(tunewell PROPERTIES WIN32_EXECUTABLE ON)
# Static, runtime included, so the exe imports only Windows' own DLLs and runs from the zip as
# it is; what it does not call is dropped (Qt is built with a section per function).
# The link map says which libraries the exe carries: tests/windows/notices.py holds the
# licenses shipped against it.
# Stripped as it is linked, not by CPack: strip would stamp each package's copy with the time it
# ran, so that the zip's exe and the installer's would differ.
target_link_options(tunewell PRIVATE -static -s -Wl,--gc-sections "-Wl,-Map=${PROJECT_BINARY_DIR}/tunewell.map")

# Uninstall.exe, which runs NSIS's uninstaller and waits for it (uninstall.c says why). Only the
# installer carries it, so it is not installed with the rest.
set(TUNEWELL_UNINSTALL_MANIFEST "${_pkg_out}/windows/uninstall.manifest")
configure_file("${_pkg_src}/windows/uninstall.manifest.in" "${TUNEWELL_UNINSTALL_MANIFEST}" @ONLY)
configure_file("${_pkg_src}/windows/uninstall.rc.in" "${_pkg_out}/windows/uninstall.rc" @ONLY)
enable_language(C)
add_executable(tunewell_uninstall WIN32 "${_pkg_src}/windows/uninstall.c" "${_pkg_out}/windows/uninstall.rc")
set_source_files_properties("${_pkg_out}/windows/uninstall.rc"
    PROPERTIES OBJECT_DEPENDS "${TUNEWELL_UNINSTALL_MANIFEST};${TUNEWELL_ICON}")
set_target_properties(tunewell_uninstall PROPERTIES OUTPUT_NAME Uninstall
    RUNTIME_OUTPUT_DIRECTORY "${_pkg_out}/windows" C_STANDARD 11)
target_compile_options(tunewell_uninstall PRIVATE -municode -Wall -Wextra -Werror)
target_link_options(tunewell_uninstall PRIVATE -municode -static -s)
target_link_libraries(tunewell_uninstall PRIVATE shell32 advapi32)
# The installer is made after everything is built.
set(CPACK_TUNEWELL_UNINSTALL_EXE "${_pkg_out}/windows/Uninstall.exe")

# The same source makes the same exe: the linker stamps it with the release date (the
# changelog's latest entry, midnight UTC) rather than the time of the build, and the paths of
# the build folders are not compiled in.
string(REPLACE "-" ";" _date "${TUNEWELL_RELEASE_DATE}")
list(TRANSFORM _date REPLACE "^0" "")
list(GET _date 0 _y)
list(GET _date 1 _m)
list(GET _date 2 _d)
# Days from 1970-01-01 to the date, in the proleptic Gregorian calendar.
if(_m LESS_EQUAL 2)
    math(EXPR _y "${_y} - 1")
endif()
math(EXPR _yoe "${_y} % 400")
math(EXPR _doy "(153 * ((${_m} + 9) % 12) + 2) / 5 + ${_d} - 1")
math(EXPR TUNEWELL_RELEASE_EPOCH
    "((${_y} / 400) * 146097 + ${_yoe} * 365 + ${_yoe} / 4 - ${_yoe} / 100 + ${_doy} - 719468) * 86400")
foreach(_target tunewell tunewell_uninstall)
    if(TARGET ${_target})
        set_target_properties(${_target} PROPERTIES
            C_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;SOURCE_DATE_EPOCH=${TUNEWELL_RELEASE_EPOCH}"
            CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;SOURCE_DATE_EPOCH=${TUNEWELL_RELEASE_EPOCH}")
        target_link_options(${_target} PRIVATE -Wl,--insert-timestamp)
    endif()
endforeach()

# Qt's licenses, and where its source comes from, are put beside it when ./scripts/windows
# builds it.
set(_qt_licenses "${QT6_INSTALL_PREFIX}/share/doc/qt6-base")
if(NOT EXISTS "${_qt_licenses}/SOURCE.txt")
    message(FATAL_ERROR "${_qt_licenses} lacks Qt's licenses: use the Windows Qt that ./scripts/windows builds")
endif()
find_file(TUNEWELL_FONT_LICENCE copyright PATHS /usr/share/doc/fonts-liberation2 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
    DOC "Liberation Sans' copyright and licence, shipped with the font built into the program")
if(NOT TUNEWELL_FONT_LICENCE)
    message(FATAL_ERROR "/usr/share/doc/fonts-liberation2/copyright is missing: install fonts-liberation2")
endif()
# The exe also carries MinGW-w64's start-up code, runtime and winpthreads, and GCC's runtime
# (libgcc, libstdc++), linked statically.
foreach(_part MINGW GCC)
    set(_package_MINGW mingw-w64-x86-64-dev)
    set(_package_GCC gcc-mingw-w64-base)
    find_file(TUNEWELL_${_part}_LICENSE copyright PATHS /usr/share/doc/${_package_${_part}}
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH DOC "The copyright and licenses of ${_package_${_part}}")
    if(NOT TUNEWELL_${_part}_LICENSE)
        message(FATAL_ERROR "/usr/share/doc/${_package_${_part}}/copyright is missing: install ${_package_${_part}}")
    endif()
endforeach()

# "Tunewell recommends ...", from the project's description.
string(SUBSTRING "${PROJECT_DESCRIPTION}" 0 1 _first)
string(SUBSTRING "${PROJECT_DESCRIPTION}" 1 -1 _rest)
string(TOLOWER "${_first}" _first)
set(TUNEWELL_WHAT_IT_DOES "${_first}${_rest}")
set(TUNEWELL_SOURCE_NAME "tunewell-${PROJECT_VERSION}-source")

# Windows' own editors want CR LF, in every text file shipped.
set(_win_out "${_pkg_out}/windows")
configure_file("${_pkg_src}/windows/README.txt.in" "${_win_out}/README.txt" @ONLY NEWLINE_STYLE CRLF)
foreach(_text IN ITEMS "${PROJECT_SOURCE_DIR}/LICENSE|LICENSE.txt"
        "${TUNEWELL_FONT_LICENCE}|licenses/Liberation Sans.txt"
        "${TUNEWELL_MINGW_LICENSE}|licenses/MinGW-w64.txt"
        "${TUNEWELL_GCC_LICENSE}|licenses/GCC runtime.txt")
    string(REPLACE "|" ";" _text "${_text}")
    list(GET _text 0 _from)
    list(GET _text 1 _to)
    configure_file("${_from}" "${_win_out}/${_to}" @ONLY NEWLINE_STYLE CRLF)
endforeach()
file(GLOB _qt_texts RELATIVE "${_qt_licenses}" "${_qt_licenses}/*.txt")
foreach(_text IN LISTS _qt_texts)
    configure_file("${_qt_licenses}/${_text}" "${_win_out}/licenses/Qt/${_text}" @ONLY NEWLINE_STYLE CRLF)
endforeach()

install(TARGETS tunewell RUNTIME DESTINATION .)
install(FILES "${_win_out}/README.txt" "${_win_out}/LICENSE.txt" DESTINATION .)
install(DIRECTORY "${_win_out}/licenses" DESTINATION .)

# The installer's pictures, drawn from the program's icon and photograph at twice the size
# NSIS lays out at 96 dpi (164 x 314 and 150 x 57), which it fits to the page at any scale.
# The photograph's white ground meets a sky that fades to white above it.
find_program(TUNEWELL_CONVERT convert DOC "ImageMagick's convert, which draws the installer's pictures")
if(NOT TUNEWELL_CONVERT)
    message(FATAL_ERROR "ImageMagick's convert is missing: install imagemagick (scripts/packages/windows.txt)")
endif()
set(_icon_png "${PROJECT_SOURCE_DIR}/assets/icon/tunewell-256.png")
set(_photo "${PROJECT_SOURCE_DIR}/assets/picture/jets@3x.png")
add_custom_command(OUTPUT "${_win_out}/welcome.bmp" "${_win_out}/header.bmp"
    COMMAND "${TUNEWELL_CONVERT}" -size 328x628 xc:white
        ( -size 328x328 "gradient:#d6e0ea-#ffffff" ) -gravity north -composite
        ( "${_photo}" -resize x300 -gravity center -crop 328x300+0+0 +repage ) -gravity south -composite
        ( "${_icon_png}" -resize 176x176 ) -gravity north -geometry +0+96 -composite
        -alpha off -type TrueColor -strip "BMP3:${_win_out}/welcome.bmp"
    COMMAND "${TUNEWELL_CONVERT}" -size 300x114 xc:white
        ( "${_icon_png}" -resize 96x96 ) -gravity east -geometry +16+0 -composite
        -alpha off -type TrueColor -strip "BMP3:${_win_out}/header.bmp"
    DEPENDS "${_icon_png}" "${_photo}"
    COMMENT "Drawing the installer's pictures"
    VERBATIM)
add_custom_target(tunewell_installer_pictures ALL DEPENDS "${_win_out}/welcome.bmp" "${_win_out}/header.bmp")

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_PACKAGE_VENDOR "${TUNEWELL_VENDOR}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${TUNEWELL_SUMMARY}")
set(CPACK_PACKAGE_FILE_NAME "tunewell-${PROJECT_VERSION}-windows-x64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${PROJECT_NAME}")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${PROJECT_NAME}")

# The installer is our own script (NSIS.template.in beside this file): CPack's own runs the old
# uninstaller before installing, which a running copy turns into a broken install, and it has
# no per-user install. CPack still fills in the files to install and to remove.
set(CPACK_MODULE_PATH "${_pkg_src}/windows")
set(CPACK_NSIS_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_TUNEWELL_VERSION_DOTS "${TUNEWELL_VERSION_DOTS}")
math(EXPR CPACK_TUNEWELL_LANGUAGE_ID "0x${TUNEWELL_RC_LANGUAGE_HEX}")
set(CPACK_TUNEWELL_COPYRIGHT "${TUNEWELL_COPYRIGHT}")
set(CPACK_TUNEWELL_SUMMARY "${TUNEWELL_SUMMARY}")
set(CPACK_TUNEWELL_WHAT_IT_DOES "${TUNEWELL_WHAT_IT_DOES}")
set(CPACK_TUNEWELL_ICON "${TUNEWELL_ICON}")
set(CPACK_TUNEWELL_WELCOME_BITMAP "${_win_out}/welcome.bmp")
set(CPACK_TUNEWELL_HEADER_BITMAP "${_win_out}/header.bmp")

# Tunewell's own source, as the GPL asks, made by the same command as the packages
# (CMakePresets.json: the windows-source package preset).
set(CPACK_SOURCE_GENERATOR ZIP)
set(CPACK_SOURCE_PACKAGE_FILE_NAME "${TUNEWELL_SOURCE_NAME}")
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git(/|$)" "/build/" "/\\\\.cache/" "~$")
include(CPack)
