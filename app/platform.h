#pragma once

// What the program's start does differently on each desktop system. CMake builds the one
// source of it that fits: platform_linux.cpp or platform_windows.cpp.

#include <string>

namespace tunewell {

// A Windows GUI program has no console of its own, so what --help and --version print would
// be lost: this connects the standard streams to the console it was started from, if any and
// if they lead nowhere else. Elsewhere it does nothing.
void AttachParentConsole();

// The platform plug-in Qt starts when the command line names none, for the start-failure
// message: QT_QPA_PLATFORM where Qt reads it, nullptr when Qt chooses by itself.
const char* RequestedPlatform();

// Tells the user, in one message, that the window could not open: a line on stderr and, on
// Windows, where a program started from Explorer has no stderr to read, a message box.
void ReportStartFailure(const std::string& line);

}  // namespace tunewell
