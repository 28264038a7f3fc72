# The site: one folder, site/ in the build tree, that any static web server can serve. The
# page, its style and script, the manifest, the icons and the service worker beside the
# program, and a gzip copy of each text and of the program for hosts that serve those.

# The form's size, read from the form itself: the page's canvas is exactly that big.
file(READ "${PROJECT_SOURCE_DIR}/window/frmcalculator.ui" _form)
string(REGEX MATCH "<width>([0-9]+)</width>[ \r\n]*<height>([0-9]+)</height>" _size "${_form}")
set(TUNEWELL_FORM_WIDTH "${CMAKE_MATCH_1}")
set(TUNEWELL_FORM_HEIGHT "${CMAKE_MATCH_2}")
if(TUNEWELL_FORM_WIDTH STREQUAL "" OR TUNEWELL_FORM_HEIGHT STREQUAL "")
    message(FATAL_ERROR "window/frmcalculator.ui has no size that CMake can read")
endif()

find_program(TUNEWELL_GZIP gzip REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(_site "${PROJECT_BINARY_DIR}/site")
set(_web "${CMAKE_CURRENT_LIST_DIR}")
set(_inputs
    "${_web}/index.html.in" "${_web}/tunewell.css.in" "${_web}/manifest.webmanifest.in" "${_web}/sw.js.in"
    "${_web}/tunewell-page.js" "${_web}/make_site.cmake"
    "${_web}/icons/tunewell-180.png" "${_web}/icons/tunewell-192.png" "${_web}/icons/tunewell-512.png"
    "${_web}/icons/tunewell-maskable-512.png"
    "${PROJECT_SOURCE_DIR}/assets/icon/tunewell.svg" "${PROJECT_SOURCE_DIR}/assets/icon/tunewell-32.png"
    "${PROJECT_SOURCE_DIR}/LICENSE")
add_custom_command(OUTPUT "${_site}/index.html"
    COMMAND ${CMAKE_COMMAND}
        "-DSITE=${_site}" "-DWEB=${_web}" "-DSOURCE=${PROJECT_SOURCE_DIR}"
        "-DPROGRAM=$<TARGET_FILE_DIR:tunewell>" "-DGZIP=${TUNEWELL_GZIP}"
        "-DQT_DOC=${QT6_INSTALL_PREFIX}/share/doc/qt6-base"
        "-DPROJECT_NAME=${PROJECT_NAME}" "-DPROJECT_VERSION=${PROJECT_VERSION}"
        "-DTUNEWELL_GENERIC_NAME=${TUNEWELL_GENERIC_NAME}" "-DTUNEWELL_SUMMARY=${TUNEWELL_SUMMARY}"
        "-DTUNEWELL_LANGUAGE=${TUNEWELL_LANGUAGE}"
        "-DTUNEWELL_FORM_WIDTH=${TUNEWELL_FORM_WIDTH}" "-DTUNEWELL_FORM_HEIGHT=${TUNEWELL_FORM_HEIGHT}"
        -P "${_web}/make_site.cmake"
    DEPENDS tunewell ${_inputs}
    COMMENT "Making the site in ${_site}"
    VERBATIM)
add_custom_target(site ALL DEPENDS "${_site}/index.html")
