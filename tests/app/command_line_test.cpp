#include "app/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tunewell {
namespace {

using Action = CommandLine::Action;

}  // namespace

void PrintTo(CommandLine::Action action, std::ostream* out) {
    constexpr const char* kNames[] = {"Run", "Help", "Version", "Error"};
    *out << kNames[static_cast<int>(action)];
}

namespace {

struct Case {
    std::vector<const char*> arguments;
    Action action;
    const char* errorPart = "";  // a piece the error must contain
    const char* platform = "";
};

CommandLine Parse(const std::vector<const char*>& arguments) { return ParseCommandLine(arguments); }

TEST(CommandLine, ActionsAndErrors) {
    const Case cases[] = {
        {{}, Action::Run},
        {{"--help"}, Action::Help},
        {{"-h"}, Action::Help},
        {{"--version"}, Action::Version},
        {{"--version", "--help"}, Action::Version},
        {{"-display", ":3", "--help"}, Action::Help},
        // Qt's own options, in each spelling Qt accepts, with their values
        {{"-display", ":3"}, Action::Run},
        {{"--display", ":3"}, Action::Run},
        {{"-platform", "offscreen"}, Action::Run, "", "offscreen"},
        {{"-platform=wayland"}, Action::Run, "", "wayland"},
        {{"--platform", "xcb:nograb"}, Action::Run, "", "xcb:nograb"},
        {{"-style", "fusion", "-reverse", "-qwindowtitle", "T", "--help"}, Action::Help},
        {{"-style=windows", "-widgetcount"}, Action::Run},
        // a Qt option's value is taken whatever it looks like
        {{"-qwindowtitle", "--version"}, Action::Run},
        // anything else is refused, naming what was wrong
        {{"--frobnicate"}, Action::Error, "unknown option '--frobnicate'"},
        {{"-v"}, Action::Error, "unknown option '-v'"},
        {{"--help", "--bogus"}, Action::Error, "'--bogus'"},
        {{"-reverse=yes"}, Action::Error, "unknown option '-reverse=yes'"},
        {{"-"}, Action::Error, "unexpected argument '-'"},
        {{"setup.txt"}, Action::Error, "unexpected argument 'setup.txt'"},
        {{""}, Action::Error, "unexpected argument ''"},
        {{"-platform"}, Action::Error, "option '-platform' needs a value"},
        {{"-display", ":3", "-style"}, Action::Error, "option '-style' needs a value"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* argument : c.arguments) shown += std::string(" [") + argument + "]";
        SCOPED_TRACE("arguments:" + shown);
        const CommandLine parsed = Parse(c.arguments);
        EXPECT_EQ(parsed.action, c.action);
        EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos) << parsed.error;
        EXPECT_EQ(parsed.error.empty(), c.action != Action::Error) << parsed.error;
        EXPECT_EQ(parsed.platform, c.platform);
    }
}

TEST(CommandLine, DisplayAndStyleOptionsAreKept) {
    EXPECT_EQ(Parse({"-display", ":7"}).display, ":7");
    EXPECT_EQ(Parse({"-display=:8"}).display, ":8");
    EXPECT_EQ(Parse({"-style", "windows"}).style, "windows");
    EXPECT_EQ(Parse({"--style=fusion"}).style, "fusion");
    EXPECT_EQ(Parse({}).style, "");
}

TEST(CommandLine, TextsNameTheProgramItsVersionAndQtsOptions) {
    EXPECT_EQ(VersionText(), "Tunewell 2.04.0002\n");
    const std::string usage = UsageText();
    EXPECT_EQ(usage.rfind("Usage: tunewell ", 0), 0u) << usage;
    for (const char* part : {"--help", "--version", "-display", "-platform", "-style"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
}

TEST(CommandLine, NoDisplayMessageSaysWhatIsMissing) {
    struct MessageCase {
        const char* platform;
        const char* displayOption;
        const char* display;
        const char* wayland;
        const char* expected;
    };
    const MessageCase cases[] = {
        {"", "", nullptr, nullptr, "DISPLAY and WAYLAND_DISPLAY are unset"},
        {"", "", "", "", "DISPLAY and WAYLAND_DISPLAY are unset"},
        {"xcb", "", nullptr, nullptr, "DISPLAY and WAYLAND_DISPLAY are unset"},
        {"", "", ":5", nullptr, "no display answered (DISPLAY=:5, WAYLAND_DISPLAY unset)"},
        {"", "", nullptr, "wayland-1", "no display answered (DISPLAY unset, WAYLAND_DISPLAY=wayland-1)"},
        {"", ":9", nullptr, nullptr, "no display answered (-display :9, WAYLAND_DISPLAY unset)"},
        {"wayland:nodecorations", "", ":1", "w", "no display answered (DISPLAY=:1, WAYLAND_DISPLAY=w)"},
        {"eglfs", "", ":1", nullptr, "Qt's platform plug-in 'eglfs' did not start"},
    };
    for (const MessageCase& c : cases) {
        const std::string message = NoDisplayMessage(c.platform, c.displayOption, c.display, c.wayland);
        EXPECT_EQ(message.rfind("cannot open the window: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace tunewell
