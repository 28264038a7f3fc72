# The package is built with Debian's hardening flags, as dpkg-buildflags gives them to every
# Debian package: stack protector, _FORTIFY_SOURCE=2, format checks, RELRO and, since all
# features are asked for, BIND_NOW (GCC makes position-independent executables by default).
# Included before any target exists, so that every target gets them. A DEB_BUILD_MAINT_OPTIONS
# of the caller's own comes after ours and wins, as it does in a Debian build.

find_program(TUNEWELL_DPKG_BUILDFLAGS dpkg-buildflags NO_CACHE)
if(NOT TUNEWELL_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "dpkg-buildflags is missing; the package is built with the hardening flags it gives. "
        "Install it (as root): apt-get install dpkg-dev")
endif()

foreach(_kind CXXFLAGS CPPFLAGS LDFLAGS)
    # Run from the source folder: its -ffile-prefix-map then maps this tree's paths to ".".
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}"
            "${TUNEWELL_DPKG_BUILDFLAGS}" --get ${_kind}
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        OUTPUT_VARIABLE _flags OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    set(_dpkg_${_kind} "${_flags}")
endforeach()

string(APPEND CMAKE_CXX_FLAGS " ${_dpkg_CPPFLAGS} ${_dpkg_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${_dpkg_LDFLAGS}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${_dpkg_LDFLAGS}")
string(APPEND CMAKE_MODULE_LINKER_FLAGS " ${_dpkg_LDFLAGS}")
message(STATUS "Debian build flags: ${_dpkg_CPPFLAGS} ${_dpkg_CXXFLAGS} | ${_dpkg_LDFLAGS}")
