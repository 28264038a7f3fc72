// The command line's copy of Qt's option table, held against the Qt the program is linked
// with: each entry, in each spelling the parser passes on, must be taken out of argv by Qt.
// An option Qt adds is refused by the parser (tests/app/command_line_test.cpp); one Qt drops
// fails here. The X11-only entries need xcb: run under an X server (tests/e2e/command_line.sh);
// the Windows build's test runs it under Wine, where they must be left.

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace tunewell {
namespace {

// The one platform a build without xcb has (the Windows build's "windows"), named by its test;
// elsewhere the entries are tried offscreen, and X11's on xcb.
const char* SolePlatform() {
    return std::getenv("TUNEWELL_SOLE_PLATFORM");
}

// A value each option can take without failing the start.
std::string ValueFor(std::string_view option) {
    if (option == "platform") return SolePlatform() ? SolePlatform() : "offscreen";
    if (option == "display") return std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ":0";
    if (option == "geometry" || option == "qwindowgeometry") return "100x100+0+0";
    if (option == "visual") return "0x21";
    if (option == "session") return "s_1";
    if (option == "style") return "fusion";
    if (option == "qmljsdebugger") return "port:1234";
    return "value";
}

// Each way the parser lets the option be written, as the arguments it passes on.
std::vector<std::vector<std::string>> Spellings(const QtOption& option) {
    std::vector<std::vector<std::string>> spellings;
    const std::string value = ValueFor(option.name);
    for (const char* dashes : {"-", "--"}) {
        const std::string name = dashes + std::string(option.name);
        if (option.takes == QtOption::Takes::Nothing)
            spellings.push_back({name});
        else
            spellings.push_back({name, value});
        if (option.takes == QtOption::Takes::ValueOrEquals) spellings.push_back({name + "=" + value});
    }
    return spellings;
}

// Starts Qt on `platform` with `arguments` and ends with 0 when Qt took all of them out of
// argv, else 1, saying what it left.
[[noreturn]] void ExitWithWhatQtLeaves(const std::string& platform, const std::vector<std::string>& arguments) {
    std::vector<std::string> strings{"qt_options_tests", "-platform", platform};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(strings.size());
    const QApplication app(argc, argv.data());
    std::string left;
    for (int i = 1; i < argc; ++i) left += std::string(" ") + argv[static_cast<std::size_t>(i)];
    std::fprintf(stderr, "Qt left:%s\n", left.c_str());
    std::fflush(stderr);
    std::_Exit(argc == 1 ? 0 : 1);
}

// Each entry marked (or not) x11Only, in each spelling, on `platform`: taken by Qt, or left.
void ExpectOn(const std::string& platform, bool x11Only, bool taken) {
    for (const QtOption& option : QtOptions()) {
        if (option.x11Only != x11Only) continue;
        for (const std::vector<std::string>& spelling : Spellings(option)) {
            std::string shown;
            for (const std::string& argument : spelling) shown += " " + argument;
            SCOPED_TRACE("on " + platform + ":" + shown);
            EXPECT_EXIT(ExitWithWhatQtLeaves(platform, spelling), testing::ExitedWithCode(taken ? 0 : 1), "");
        }
    }
}

TEST(QtOptionTable, QtTakesEveryCommonEntry) {
    ExpectOn(SolePlatform() ? SolePlatform() : "offscreen", false, true);
}

// What only xcb reads is marked so, both ways round: the Windows build refuses those entries.
TEST(QtOptionTable, QtTakesEveryX11EntryOnXcbAndNoneElsewhere) {
    if (SolePlatform()) {
        ExpectOn(SolePlatform(), true, false);
        return;
    }
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under an X server";
    ExpectOn("xcb", true, true);
    ExpectOn("offscreen", true, false);
}

}  // namespace
}  // namespace tunewell
