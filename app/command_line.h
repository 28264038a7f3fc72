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

// The arguments after the program's name.
CommandLine ParseCommandLine(std::span<const char* const> arguments);

// Answers a command line whose action is not Run: prints the help, the version or the error
// and returns the exit status (0, or 2 for an error).
int Answer(const CommandLine& command);

std::string UsageText();
std::string VersionText();

// 'text': how the program's messages, here and at a failed start, name what they quote.
std::string Quoted(std::string_view text);

}  // namespace tunewell
