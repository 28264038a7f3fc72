#pragma once

// The program's command line: two informational options, and Qt's own options passed through
// to the application object untouched. Plain C++, so that it can be parsed before any display
// is opened (--help over ssh) and tested without one.

#include <span>
#include <string>
#include <string_view>

namespace tunewell {

struct CommandLine {
    enum class Action { Run, Help, Version, Error };

    Action action = Action::Run;
    std::string error;     // with Action::Error: what was wrong, naming the argument
    std::string platform;  // the value of Qt's -platform option, if given
    std::string display;   // the value of Qt's -display option, if given
    std::string style;     // the value of Qt's -style option, if given
};

// The arguments after the program's name.
CommandLine ParseCommandLine(std::span<const char* const> arguments);

// The line for a failed start. platform and display are what the command line or the
// environment asked for (empty when nothing was); x11Display and waylandDisplay are the
// environment's DISPLAY and WAYLAND_DISPLAY, nullptr when unset.
std::string NoDisplayMessage(std::string_view platform, std::string_view display, const char* x11Display,
                             const char* waylandDisplay);

std::string UsageText();
std::string VersionText();

}  // namespace tunewell
