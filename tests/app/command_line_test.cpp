/*
 * Feeds argument lists to ParseCommandLine and compares the action, error, platform and style that
 * come back, then checks the sentence, version and usage texts. Most tests are tables whose rows
 * run in a loop under a trace, so a failure shows which row it came from. Parse supplies the Linux
 * conventions unless a test passes the Windows ones. One test walks QtOptions() instead of a table
 * of its own, so an entry added there is tried under both conventions without a new row here.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tunewell {
namespace {

using Action = CommandLine::Action;

// The two sets of conventions the program is built with, as the platform files give them.
const CommandLineConventions kLinux{.x11 = true, .slashHelp = false, .platforms = "xcb, wayland, offscreen, ..."};
const CommandLineConventions kWindows{.x11 = false, .slashHelp = true, .platforms = "windows"};

}  // namespace

// GoogleTest finds this through argument-dependent lookup in the namespace of CommandLine, which
// does not look into an unnamed namespace. That is why the unnamed one is closed before it and
// opened again after it; moved inside, failures would no longer print the action by name.
void PrintTo(CommandLine::Action action, std::ostream* out) {
    // Indexed by the enumerator's value, so the names must stand in the order Action declares
    // them, and a new action needs its name at the same place.
    constexpr const char* kNames[] = {"Run", "Help", "Version", "Error"};
    *out << kNames[static_cast<int>(action)];
}

namespace {

// One row of a table. The last two members have defaults, so a row that expects neither an error
// nor a platform can stop after the action.
struct Case {
    std::vector<const char*> arguments;
    Action action;
    // An empty piece is found in every string, so a row that leaves it out asks nothing of the
    // error's wording.
    const char* errorPart = "";  // a piece the error must contain
    // Compared whole, so a row that leaves it out still demands that no platform was reported.
    const char* platform = "";
};

// The list holds only what follows the program's name: {"--help"} is a command line with one
// argument, and {} is a plain start.
CommandLine Parse(const std::vector<const char*>& arguments, const CommandLineConventions& conventions = kLinux) {
    return ParseCommandLine(arguments, conventions);
}

TEST(CommandLine, ActionsAndErrors) {
    // Of two informational options the first decides, so "--version", "--help" gives Version.
    // Parsing still goes on to the end: "--help", "--bogus" is an Error. For a repeated -platform
    // the last value counts.
    const Case cases[] = {
        {{}, Action::Run},
        {{"--help"}, Action::Help},
        {{"-h"}, Action::Help},
        {{"--version"}, Action::Version},
        {{"--version", "--help"}, Action::Version},
        {{"-display", ":3", "--help"}, Action::Help},
        // Qt's own options, in each spelling Qt 6.4 reads, with their values
        {{"-display", ":3"}, Action::Run},
        {{"--display", ":3"}, Action::Run},
        {{"-platform", "offscreen"}, Action::Run, "", "offscreen"},
        {{"--platform", "xcb:nograb"}, Action::Run, "", "xcb:nograb"},
        {{"-platform", "xcb", "-platform", "wayland"}, Action::Run, "", "wayland"},
        {{"-style", "fusion", "-reverse", "-qwindowtitle", "T", "--help"}, Action::Help},
        {{"-style=windows", "-widgetcount"}, Action::Run},
        {{"--stylesheet=look.qss", "-stylesheet", "look.qss", "-qmljsdebugger=port:1234"}, Action::Run},
        {{"-visual", "0x21", "-name", "tw", "-nograb", "-dograb", "-geometry", "+0+0", "-title", "T"}, Action::Run},
        {{"-icon", "i.png", "-qwindowicon", "i.png", "-qwindowgeometry", "9x9", "-session", "s_1"}, Action::Run},
        {{"-platformpluginpath", "/p", "-platformtheme", "gtk3", "-plugin", "evdevtouch"}, Action::Run},
        {{"-testability", "-qdevel", "-qdebug"}, Action::Run},
        // a Qt option's value is taken whatever it looks like
        {{"-qwindowtitle", "--version"}, Action::Run},
        // '=' only where Qt reads it: elsewhere Qt would take "-platform=xcb" for an unknown
        // option, and the error names the form Qt reads
        {{"-platform=offscreen"},
         Action::Error,
         "unknown option '-platform=offscreen': write it as '-platform offscreen'"},
        {{"--display=:77"}, Action::Error, "write it as '--display :77'"},
        {{"-visual=0x21"}, Action::Error, "write it as '-visual 0x21'"},
        {{"-reverse=yes"}, Action::Error, "unknown option '-reverse=yes': Qt's '-reverse' takes no value"},
        // anything else is refused, naming what was wrong
        {{"--frobnicate"}, Action::Error, "unknown option '--frobnicate'"},
        {{"-v"}, Action::Error, "unknown option '-v'"},
        {{"-sync"}, Action::Error, "unknown option '-sync'"},  // Qt 5's, gone from Qt 6
        {{"---platform", "xcb"}, Action::Error, "unknown option '---platform'"},
        {{"--help", "--bogus"}, Action::Error, "'--bogus'"},
        {{"-"}, Action::Error, "unexpected argument '-'"},
        {{"setup.txt"}, Action::Error, "unexpected argument 'setup.txt'"},
        {{""}, Action::Error, "unexpected argument ''"},
        {{"-platform"}, Action::Error, "option '-platform' needs a value"},
        {{"-display", ":3", "-style"}, Action::Error, "option '-style' needs a value"},
    };
    for (const Case& c : cases) {
        // Brackets keep an empty argument visible in the trace: the row {""} shows as " []".
        std::string shown;
        for (const char* argument : c.arguments) shown += std::string(" [") + argument + "]";
        SCOPED_TRACE("arguments:" + shown);
        const CommandLine parsed = Parse(c.arguments);
        EXPECT_EQ(parsed.action, c.action);
        EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos) << parsed.error;
        // Holds both ways: an Error must carry a message, and the other actions must leave it
        // empty.
        EXPECT_EQ(parsed.error.empty(), c.action != Action::Error) << parsed.error;
        EXPECT_EQ(parsed.platform, c.platform);
    }
}

// The last style wins whichever form it is written in, and -stylesheet, which merely begins with
// the same letters, must not set it.
TEST(CommandLine, StyleIsKeptInBothForms) {
    EXPECT_EQ(Parse({"-style", "windows"}).style, "windows");
    EXPECT_EQ(Parse({"--style=fusion"}).style, "fusion");
    EXPECT_EQ(Parse({"-style=fusion", "-style", "windows"}).style, "windows");
    EXPECT_EQ(Parse({"-stylesheet", "windows"}).style, "");
    EXPECT_EQ(Parse({}).style, "");
}

// Windows has no X11 and asks for help with /?; elsewhere /? is a file's name like any other.
TEST(CommandLine, WindowsConventions) {
    // Slash options ignore case, as "/Help" shows. A slash alone does not make an option: "/x" is
    // refused as an unknown option, but "/help.txt" as a file.
    const Case cases[] = {
        {{"/?"}, Action::Help},
        {{"-h"}, Action::Help},
        {{"--help"}, Action::Help},
        {{"/?", "--version"}, Action::Help},
        {{"-platform", "windows", "-style=fusion", "-reverse", "-qwindowtitle", "T"}, Action::Run, "", "windows"},
        {{"/h"}, Action::Help},
        {{"/Help"}, Action::Help},
        {{"/version"}, Action::Version},
        {{"/version", "/help"}, Action::Version},
        {{"/x"}, Action::Error, "unknown option '/x'"},
        {{"/help.txt"}, Action::Error, "unexpected argument '/help.txt': the program takes no files"},
        {{"C:\\setup.txt"}, Action::Error, "unexpected argument 'C:\\setup.txt': the program takes no files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const CommandLine parsed = Parse(c.arguments, kWindows);
        EXPECT_EQ(parsed.action, c.action);
        EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos) << parsed.error;
        EXPECT_EQ(parsed.platform, c.platform);
    }
    EXPECT_EQ(Parse({"/?"}, kLinux).error, "unexpected argument '/?': the program takes no files");
    EXPECT_EQ(Parse({"/help"}, kLinux).error, "unexpected argument '/help': the program takes no files");
    // The xcb plug-in's options and the aliases only xcb reads are refused where xcb is not
    // built, both ways round; where it is, they are Qt's.
    for (const QtOption& option : QtOptions()) {
        // The argument list keeps a pointer into this string, so it has to live until both parses
        // are done.
        const std::string spelled = "-" + std::string(option.name);
        std::vector<const char*> arguments{spelled.c_str()};
        // Without a value such an option would be an Error under either convention, and the Linux
        // expectation below would fail.
        if (option.takes != QtOption::Takes::Nothing) arguments.push_back("v");
        SCOPED_TRACE(spelled);
        EXPECT_EQ(Parse(arguments, kWindows).action, option.x11Only ? Action::Error : Action::Run);
        EXPECT_EQ(Parse(arguments, kLinux).action, Action::Run);
    }
    EXPECT_EQ(Parse({"-display", ":3"}, kWindows).error, "unknown option '-display'");
}

// What a message box shows on Windows, from the line stderr gets.
TEST(CommandLine, ALineAsASentence) {
    // Only the first character is raised and a full stop is added if none is there, so "'x' is
    // wrong." comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"unknown option '-display'", "Unknown option '-display'."},
        {"cannot open the window: Qt's platform plug-in 'nowhere' did not start",
         "Cannot open the window: Qt's platform plug-in 'nowhere' did not start."},
        {"'x' is wrong.", "'x' is wrong."},
    };
    for (const auto& [line, sentence] : cases) EXPECT_EQ(AsSentence(line), sentence);
}

TEST(CommandLine, TextsNameTheProgramItsVersionAndQtsOptions) {
    // The version as the top CMakeLists.txt's project() sets it.
    EXPECT_EQ(VersionText(), std::string("Tunewell ") + TUNEWELL_PROJECT_VERSION + "\n");
    struct Usage {
        const char* what;
        CommandLineConventions conventions;
        // Pieces the usage text must contain, and pieces it must not.
        std::vector<const char*> has, hasNot;
    };
    // The spaces in the help rows pin the column: 12 characters and 7 spaces on Linux, 16 and 3 on
    // Windows, so "show" follows 19 characters in both. The line break after "windows" pins that
    // no other platform is listed behind it.
    const Usage cases[] = {
        {"Linux",
         kLinux,
         {"  -h, --help       show", "--version", "-display :N", "-platform NAME", "xcb, wayland", "-style"},
         {"/?"}},
        {"Windows",
         kWindows,
         {"  -h, --help, /?   show", "--version", "plug-in: windows\n", "-style"},
         {"-display", "xcb", "wayland", "X display"}},
    };
    for (const Usage& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string usage = UsageText(c.conventions);
        // Starting at 0, rfind can match only at the very beginning, so the text has to open with
        // these words, not just contain them.
        EXPECT_EQ(usage.rfind("Usage: tunewell ", 0), 0u) << usage;
        for (const char* part : c.has) EXPECT_NE(usage.find(part), std::string::npos) << part << " in\n" << usage;
        for (const char* part : c.hasNot) EXPECT_EQ(usage.find(part), std::string::npos) << part << " in\n" << usage;
    }
}

}  // namespace
}  // namespace tunewell
