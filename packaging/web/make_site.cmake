# Run at build time, once the program is linked: fills SITE from the program in PROGRAM and
# the page's sources in WEB. The service worker's version holds a hash of every file it keeps,
# so any change to the site, not only a new version number, reaches the browsers that have it.

file(REMOVE_RECURSE "${SITE}")
file(MAKE_DIRECTORY "${SITE}/icons" "${SITE}/licenses")

file(COPY "${PROGRAM}/tunewell.js" "${PROGRAM}/tunewell.wasm" "${WEB}/tunewell-page.js" DESTINATION "${SITE}")
file(COPY "${WEB}/icons/" "${SOURCE}/assets/icon/tunewell.svg" "${SOURCE}/assets/icon/tunewell-32.png"
    DESTINATION "${SITE}/icons")
# What a site that ships Qt must ship with it: Qt's licences and where its source comes from.
file(COPY "${SOURCE}/LICENSE" DESTINATION "${SITE}/licenses")
if(EXISTS "${QT_DOC}")
    file(COPY "${QT_DOC}/" DESTINATION "${SITE}/licenses/qt6-base")
endif()

file(SIZE "${SITE}/tunewell.wasm" TUNEWELL_WASM_SIZE)
configure_file("${WEB}/index.html.in" "${SITE}/index.html" @ONLY)
configure_file("${WEB}/tunewell.css.in" "${SITE}/tunewell.css" @ONLY)
configure_file("${WEB}/manifest.webmanifest.in" "${SITE}/manifest.webmanifest" @ONLY)

# Everything but the worker itself and the licences, which are for reading, not for running.
file(GLOB_RECURSE _files RELATIVE "${SITE}" "${SITE}/*")
list(FILTER _files EXCLUDE REGEX "^licenses/")
list(SORT _files)
set(_hashes "")
foreach(_file IN LISTS _files)
    file(SHA256 "${SITE}/${_file}" _hash)
    string(APPEND _hashes "${_hash}  ${_file}\n")
endforeach()
string(SHA256 _all "${_hashes}")
string(SUBSTRING "${_all}" 0 12 TUNEWELL_SITE_HASH)
list(TRANSFORM _files PREPEND "\"")
list(TRANSFORM _files APPEND "\"")
list(PREPEND _files "\"./\"")
list(JOIN _files ", " TUNEWELL_SITE_FILES)
configure_file("${WEB}/sw.js.in" "${SITE}/sw.js" @ONLY)

# Precompressed copies, without a name or time inside, so that the same site gives the same bytes.
file(GLOB_RECURSE _compress "${SITE}/*.html" "${SITE}/*.css" "${SITE}/*.js" "${SITE}/*.wasm" "${SITE}/*.webmanifest"
    "${SITE}/*.svg")
foreach(_file IN LISTS _compress)
    execute_process(COMMAND "${GZIP}" -9 -n -k -f "${_file}" RESULT_VARIABLE _status)
    if(NOT _status EQUAL 0)
        message(FATAL_ERROR "gzip failed on ${_file}")
    endif()
endforeach()
