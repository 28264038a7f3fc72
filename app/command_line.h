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
    std::string platform;  // the value of Qt's -platform option, if given (the last one wins)
    std::string style;     // the value of Qt's -style option, if given (the last one wins)
};

// What the running build's Qt offers and how its system asks for help; app/platform.h gives
// the one that fits the build.
struct CommandLineConventions {
    bool x11 = true;         // the xcb plug-in, and with it Qt's X11 options (-display, ...)
    bool slashHelp = false;  // "/?" asks for the help, as on Windows
    std::string platforms;   // the platform plug-ins -platform can name, for the help
};

// The arguments after the program's name.
CommandLine ParseCommandLine(std::span<const char* const> arguments, const CommandLineConventions& conventions);

// Answers a command line whose action is not Run: prints the help, the version or the error
// and returns the exit status (0, or 2 for an error).
int Answer(const CommandLine& command, const CommandLineConventions& conventions);

std::string UsageText(const CommandLineConventions& conventions);
std::string VersionText();

// 'text': how the program's messages, here and at a failed start, name what they quote.
std::string Quoted(std::string_view text);

// One of the program's lines, written to follow "tunewell: ", as a sentence of its own (for a
// message box): capitalised, with a full stop.
std::string AsSentence(std::string_view line);

// One of the options Qt 6.4 takes from the command line itself, as the parser passes it on.
struct QtOption {
    enum class Takes { Nothing, Value, ValueOrEquals };

    std::string_view name;  // without the leading dash
    Takes takes;
    bool x11Only = false;  // read only by the xcb plug-in, or only while xcb is the platform
};

// The parser's copy of Qt's table (tests/app/qt_options_test.cpp holds it against Qt).
std::span<const QtOption> QtOptions();

}  // namespace tunewell
