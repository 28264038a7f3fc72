# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (gcc 12, posix threads: std::thread
# and std::mutex need them). The same file builds the Windows Qt and then the program against
# it, so it names no Qt: the program's configure step points TUNEWELL_WINDOWS_QT at one.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)

# Programs run here (moc, rcc, uic come from Debian's Qt of the same version); libraries,
# headers and CMake packages come from the Windows side only.
set(CMAKE_FIND_ROOT_PATH /usr/${_triple})
if(NOT TUNEWELL_WINDOWS_QT AND DEFINED ENV{TUNEWELL_WINDOWS_QT})
    set(TUNEWELL_WINDOWS_QT "$ENV{TUNEWELL_WINDOWS_QT}")
endif()
if(TUNEWELL_WINDOWS_QT)
    set(TUNEWELL_WINDOWS_QT "${TUNEWELL_WINDOWS_QT}" CACHE PATH "The Windows Qt's install prefix")
    list(PREPEND CMAKE_FIND_ROOT_PATH "${TUNEWELL_WINDOWS_QT}")
    list(PREPEND CMAKE_PREFIX_PATH "${TUNEWELL_WINDOWS_QT}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(QT_HOST_PATH /usr CACHE PATH "Debian's Qt, whose tools the cross-build runs")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Debian's Qt's CMake packages")
