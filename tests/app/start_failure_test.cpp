#include "app/start_failure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tunewell {
namespace {

// What Qt 6.4 prints before it gives up, as it said it on Debian 12.
constexpr const char* kNoPluginInitialized =
    "This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
    "application may fix this problem.\n\nAvailable platform plugins are: wayland-egl, minimal, linuxfb, offscreen, "
    "xcb, eglfs, vnc, vkkhrdisplay, minimalegl, wayland.\n";

TEST(StartFailureLine, SaysWhatIsMissingFromWhatQtSaid) {
    struct Case {
        const char* what;
        std::vector<std::string> qtSaid;
        StartRequest request;
        const char* expected;  // the whole line after "cannot open the window: "
    };
    const Case cases[] = {
        {"xcb, no display named",
         {"could not connect to display ",
          "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.", kNoPluginInitialized},
         {},
         "no X display was named (DISPLAY is unset or empty)"},
        {"xcb, a display that does not answer",
         {"could not connect to display :77", kNoPluginInitialized},
         {"xcb", "", ""},
         "no X display answered at ':77'"},
        {"wayland, then xcb, as Qt tries them with both variables set",
         {"Failed to create wl_display (No such file or directory)",
          "Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found.",
          "could not connect to display :77",
          "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.", kNoPluginInitialized},
         {"", "wayland-9", ""},
         "no Wayland compositor answered at 'wayland-9'; no X display answered at ':77'"},
        {"wayland, no WAYLAND_DISPLAY",
         {"Failed to create wl_display (No such file or directory)", kNoPluginInitialized},
         {"wayland", "", ""},
         "no Wayland compositor answered (WAYLAND_DISPLAY is unset)"},
        {"a plug-in folder without the plug-in (qt.conf)",
         {"Could not find the Qt platform plugin \"xcb\" in \"\"", kNoPluginInitialized},
         {"", "", ""},
         "Qt found no platform plug-in 'xcb' in its plug-in folder"},
        {"eglfs ends the start itself, naming no platform",
         {"Could not find DRM device!"},
         {"eglfs", "", ""},
         "Qt's platform plug-in 'eglfs' found no graphics device (no DRM device)"},
        {"eglfs through one of its device integrations",
         {"Could not find DRM device!"},
         {"eglfs:fb=/dev/fb1", "", ""},
         "Qt's platform plug-in 'eglfs:fb=/dev/fb1' found no graphics device (no DRM device)"},
        {"a plug-in Qt names, for a reason nobody knew",
         {"Could not load the Qt platform plugin \"vnc\" in \"\" even though it was found.", kNoPluginInitialized},
         {"", "", ""},
         "Qt's platform plug-in 'vnc' did not start"},
        {"a fatal message naming nothing",
         {"something went wrong"},
         {"minimalegl", "", ""},
         "Qt's platform plug-in 'minimalegl' did not start"},
        {"nothing named at all", {"something went wrong"}, {}, "Qt could not start a platform plug-in"},
        {"a warning made fatal, about the display",
         {"could not connect to display :5"},
         {"", "", "QT_FATAL_WARNINGS"},
         "no X display answered at ':5'"},
        {"a warning made fatal, about something else",
         {"QFont: family not found"},
         {"", "", "QT_FATAL_WARNINGS"},
         "Qt ended the start on the message below, as QT_FATAL_WARNINGS asks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StartFailureLine(c.qtSaid, c.request), std::string("cannot open the window: ") + c.expected);
    }
}

TEST(StartFailureLine, NoScreenNamesThePlatform) {
    EXPECT_EQ(NoScreenLine("linuxfb"), "cannot open the window: Qt's platform plug-in 'linuxfb' found no screen");
}

TEST(WithoutReinstallAdvice, DropsOnlyTheAdvice) {
    EXPECT_EQ(WithoutReinstallAdvice(kNoPluginInitialized),
              "This application failed to start because no Qt platform plugin could be initialized.\n\nAvailable "
              "platform plugins are: wayland-egl, minimal, linuxfb, offscreen, xcb, eglfs, vnc, vkkhrdisplay, "
              "minimalegl, wayland.\n");
    for (const char* untouched : {"could not connect to display :5", "", "Reinstalling is up to you."})
        EXPECT_EQ(WithoutReinstallAdvice(untouched), untouched);
}

// Qt's closing summary lists the plug-ins it has: of use when one it tried was missing, and a
// false lead after our line when each was found and failed for a reason the line names.
TEST(ShownAfterTheLine, QtsSummaryOnlyWhenAPluginWasMissing) {
    struct Case {
        const char* what;
        std::vector<std::string> qtSaid;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {"xcb, no display",
         {"could not connect to display ",
          "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.", kNoPluginInitialized},
         {true, true, false}},
        {"a plug-in that is not there",
         {"Could not find the Qt platform plugin \"nosuch\" in \"\"", kNoPluginInitialized},
         {true, true}},
        {"wayland found, xcb missing",
         {"Failed to create wl_display (No such file or directory)",
          "Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found.",
          "Could not find the Qt platform plugin \"xcb\" in \"\"", kNoPluginInitialized},
         {true, true, true, true}},
        {"a warning made fatal", {"QFont: family not found"}, {true}},
        {"nothing said", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShownAfterTheLine(c.qtSaid), c.shown);
    }
}

// Qt 6.4's own rule (qlogging.cpp, isFatal and checked_var_value): the variable is read with
// QByteArray::toInt(&ok, 0), a value it refuses counts as 1, and the message that finds the
// count at exactly 1 is fatal; the count goes down by one for each message while it is not 0.
TEST(FatalCountdown, CountsAsQtDoes) {
    struct Case {
        const char* value;
        std::vector<bool> fatal;  // for the first messages, in order
    };
    const std::vector<bool> never(4, false);
    const std::vector<bool> first{true, false, false};
    const std::vector<bool> second{false, true, false};
    const Case cases[] = {
        {nullptr, never},
        {"", never},
        {"0", never},
        {"1", first},
        {"3", {false, false, true, false}},
        // surrounding white space is no part of the number
        {" 2", second},
        {"2 ", second},
        {"2\n", second},
        {"\t2\r\n", second},
        {" ", first},  // white space alone is no number
        // signs and C's bases, and Qt's 0b
        {"+2", second},
        {"-1", never},
        {"-2147483648", never},
        {"0x2", second},
        {"0X2", second},
        {"010", {false, false, false, false, false, false, false, true, false}},
        {"0b10", second},
        {"00", never},
        // out of int's range: refused, so the first message
        {"99999999999", first},
        {"2147483648", first},
        {"0x100000000", first},
        {"2147483647", never},
        // not a number, or a number with more after it
        {"yes", first},
        {"2x", first},
        {"2 2", first},
        {"0x", first},
        {"+", first},
        {"--2", first},
        {"+-2", first},
        {"08", first},
        {"1.0", first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.value ? c.value : "(unset)"));
        FatalCountdown countdown(c.value);
        for (std::size_t i = 0; i < c.fatal.size(); ++i)
            EXPECT_EQ(countdown.CountIsFatal(), c.fatal[i]) << "message " << i + 1;
    }
}

// A negative count never reaches 1, however many messages come; the counter wraps rather than
// overflow.
TEST(FatalCountdown, ANegativeCountIsNeverFatal) {
    FatalCountdown countdown("-3");
    for (int i = 0; i < 1000; ++i) ASSERT_FALSE(countdown.CountIsFatal()) << "message " << i + 1;
}

}  // namespace
}  // namespace tunewell
