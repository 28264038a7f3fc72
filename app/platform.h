#pragma once

// What the program's start does differently on each system. CMake builds the one source of it
// that fits, platform_SYSTEM.cpp (app/CMakeLists.txt names them).

#include <string>
#include <string_view>

#include "app/command_line.h"

namespace tunewell {

// What this build's Qt offers on the command line, and how this system asks for help.
CommandLineConventions CommandLineConventionsHere();

// A Windows GUI program has no console of its own, so what --help and --version print would
// be lost: this connects the standard streams to the console it was started from, if any and
// if they lead nowhere else. Elsewhere it does nothing.
void AttachParentConsole();

// The platform plug-in Qt starts when the command line names none, for the start-failure
// message: QT_QPA_PLATFORM where Qt reads it, nullptr when Qt chooses by itself.
const char* RequestedPlatform();

// Whether one of the platform plug-ins `platform` names ("a;b" tries each, "a:options" passes
// options) is there to start. Where Qt's plug-ins are built into the program (Windows) it reads
// their list: Qt's own report of a missing one there is a message box advising to reinstall.
// Elsewhere Qt finds its plug-ins at run time, and the display-start guard reports.
bool PlatformPluginPresent(std::string_view platform);

// Where a program started from the desktop has no stderr to read (Windows: from Explorer, or
// a shortcut), shows `line` in a message box as well, after it has been written there; the
// line is one of ours, written to follow "tunewell: ". Elsewhere it does nothing.
void ShowErrorBox(const std::string& line);

}  // namespace tunewell
