# Run by CPack on the packages it made (CPACK_PACKAGE_FILES): each one's Depends must name
# every package of CPACK_TUNEWELL_NEEDED_DEPENDS. One that does not would install and then
# fail to start, so it is deleted, with an earlier one of the same name in the output folder
# (CPACK_PACKAGE_DIRECTORY) that would pass for it, and packaging fails. Runs alone too:
#   cmake -DCPACK_PACKAGE_FILES=x.deb "-DCPACK_TUNEWELL_NEEDED_DEPENDS=a;b" -P check_package.cmake

cmake_minimum_required(VERSION 3.25)
# Only a Debian package has a Depends to check.
if(DEFINED CPACK_GENERATOR AND NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
find_program(_dpkg_deb dpkg-deb REQUIRED)
# Deletes a failed package, and an earlier one of its name in the output folder.
function(_remove_package deb)
    get_filename_component(_name "${deb}" NAME)
    file(REMOVE "${deb}")
    if(CPACK_PACKAGE_DIRECTORY)
        file(REMOVE "${CPACK_PACKAGE_DIRECTORY}/${_name}")
    endif()
endfunction()
foreach(_deb IN LISTS CPACK_PACKAGE_FILES)
    # Another generator's package, named by hand, is not this check's to judge or delete.
    if(NOT _deb MATCHES "\\.deb$")
        message(STATUS "Not a Debian package, left as it is: ${_deb}")
        continue()
    endif()
    execute_process(COMMAND "${_dpkg_deb}" --field "${_deb}" Depends
        OUTPUT_VARIABLE _depends ERROR_VARIABLE _error RESULT_VARIABLE _status
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT _status EQUAL 0)
        _remove_package("${_deb}")
        message(FATAL_ERROR "${_deb} is no Debian package dpkg-deb can read, so it was deleted: ${_error}")
    endif()
    # "libc6 (>= 2.34), a | b" -> "libc6;a;b"
    string(REGEX REPLACE "\\([^)]*\\)" "" _names "${_depends}")
    string(REGEX REPLACE "[ \t\n]" "" _names "${_names}")
    string(REGEX REPLACE "[,|]" ";" _names "${_names}")
    set(_lacking "")
    foreach(_needed IN LISTS CPACK_TUNEWELL_NEEDED_DEPENDS)
        if(NOT _needed IN_LIST _names)
            list(APPEND _lacking "${_needed}")
        endif()
    endforeach()
    if(_lacking)
        _remove_package("${_deb}")
        list(JOIN _lacking ", " _lacking)
        message(FATAL_ERROR "The package's Depends lacks ${_lacking}, so it was deleted: installed, "
            "it could not start. Depends: '${_depends}'. dpkg-shlibdeps writes the library "
            "dependencies: install dpkg-dev (as root: apt-get install dpkg-dev) and make the package again.")
    endif()
    message(STATUS "Depends: ${_depends}")
endforeach()
