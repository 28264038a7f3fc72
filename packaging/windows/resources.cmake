# The Windows resources of tunewell.exe: the version as Windows wants it, the manifest and the
# resource script that compiles them with the icon. Included by packaging.cmake (and by the test
# that rebuilds them, tests/windows/resources/), with these set:
#   TUNEWELL_RESOURCES_DIR   where the manifest and the script are written
#   TUNEWELL_ICON            the program's icon
#   TUNEWELL_MANIFEST_IN     the manifest's template
#   PROJECT_NAME, PROJECT_VERSION_*, TUNEWELL_LANGUAGE, TUNEWELL_APP_ID, TUNEWELL_VENDOR,
#   TUNEWELL_GENERIC_NAME, TUNEWELL_COPYRIGHT
# tunewell_windows_resources(TARGET) adds them to the program.

# Windows wants four plain numbers. The version's fields keep their leading zeros in CMake
# ("04", "0002"), and its third field is the build number, which Windows shows last.
math(EXPR _major "${PROJECT_VERSION_MAJOR}")
math(EXPR _minor "${PROJECT_VERSION_MINOR}")
math(EXPR _build "${PROJECT_VERSION_PATCH}")
set(TUNEWELL_VERSION_COMMAS "${_major},${_minor},0,${_build}")
set(TUNEWELL_VERSION_DOTS "${_major}.${_minor}.0.${_build}")

# Windows names a language by number; only the one the program is written in is needed.
if(TUNEWELL_LANGUAGE STREQUAL "en-US")
    set(TUNEWELL_RC_LANGUAGE_HEX "0409")
else()
    message(FATAL_ERROR "No Windows language number known for ${TUNEWELL_LANGUAGE}")
endif()
math(EXPR TUNEWELL_RC_PRIMARY_LANGUAGE "0x${TUNEWELL_RC_LANGUAGE_HEX} & 0x3ff" OUTPUT_FORMAT HEXADECIMAL)
math(EXPR TUNEWELL_RC_SUBLANGUAGE "0x${TUNEWELL_RC_LANGUAGE_HEX} >> 10" OUTPUT_FORMAT HEXADECIMAL)

set(TUNEWELL_MANIFEST "${TUNEWELL_RESOURCES_DIR}/tunewell.manifest")
configure_file("${TUNEWELL_MANIFEST_IN}" "${TUNEWELL_MANIFEST}" @ONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/../tunewell.rc.in" "${TUNEWELL_RESOURCES_DIR}/tunewell.rc" @ONLY)

function(tunewell_windows_resources target)
    target_sources(${target} PRIVATE "${TUNEWELL_RESOURCES_DIR}/tunewell.rc")
    # windres reads the manifest and the icon, which no dependency scan sees.
    set_source_files_properties("${TUNEWELL_RESOURCES_DIR}/tunewell.rc" TARGET_DIRECTORY ${target}
        PROPERTIES OBJECT_DEPENDS "${TUNEWELL_MANIFEST};${TUNEWELL_ICON}")
endfunction()
