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
         {"could not connect to display ", "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.",
          kNoPluginInitialized},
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

// Qt's own rule (qlogging.cpp, isFatal): the message that finds the count at exactly 1 is
// fatal; the count goes down by one for each message while it is not 0.
TEST(FatalCountdown, CountsAsQtDoes) {
    struct Case {
        const char* value;
        std::vector<bool> fatal;  // for the first messages, in order
    };
    const Case cases[] = {
        {nullptr, {false, false, false}},
        {"", {false, false, false}},
        {"0", {false, false, false}},
        {"1", {true, false, false}},
        {"3", {false, false, true, false}},
        {"0x2", {false, true, false}},  // Qt reads the number in C's bases
        {"yes", {true, false}},         // not a number: the first one
        {"2x", {true, false}},
        {"-1", {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        FatalCountdown countdown(c.value);
        for (std::size_t i = 0; i < c.fatal.size(); ++i) EXPECT_EQ(countdown.CountIsFatal(), c.fatal[i]) << "message " << i + 1;
    }
}

}  // namespace
}  // namespace tunewell
