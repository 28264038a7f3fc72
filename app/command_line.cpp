#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/version.h"

namespace tunewell {
namespace {

struct QtOption {
    std::string_view name;  // without the leading dash
    bool takesValue;
};

// What QGuiApplication and QApplication take from the command line themselves. Qt also
// accepts each with two dashes, and the value-taking ones as -name=value.
constexpr std::array kQtOptions{
    QtOption{"platform", true},   QtOption{"platformpluginpath", true}, QtOption{"platformtheme", true},
    QtOption{"plugin", true},     QtOption{"display", true},            QtOption{"geometry", true},
    QtOption{"qwindowgeometry", true}, QtOption{"qwindowtitle", true},  QtOption{"title", true},
    QtOption{"qwindowicon", true}, QtOption{"icon", true},              QtOption{"session", true},
    QtOption{"name", true},       QtOption{"style", true},              QtOption{"stylesheet", true},
    QtOption{"qmljsdebugger", true},
    QtOption{"reverse", false},   QtOption{"widgetcount", false},       QtOption{"testability", false},
    QtOption{"nograb", false},    QtOption{"dograb", false},            QtOption{"sync", false},
};

std::string Quoted(std::string_view text) {
    // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) on "'" + std::string + "'".
    std::string quoted(1, '\'');
    quoted.append(text).push_back('\'');
    return quoted;
}

bool Unset(const char* value) { return value == nullptr || *value == '\0'; }

}  // namespace

CommandLine ParseCommandLine(std::span<const char* const> arguments) {
    CommandLine result;
    const auto fail = [&](std::string message) {
        result.action = CommandLine::Action::Error;
        result.error = std::move(message);
        return result;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // The first of --help and --version wins, as in most programs.
        if (argument == "--help" || argument == "-h") {
            if (result.action == CommandLine::Action::Run) result.action = CommandLine::Action::Help;
            continue;
        }
        if (argument == "--version") {
            if (result.action == CommandLine::Action::Run) result.action = CommandLine::Action::Version;
            continue;
        }
        if (argument.size() < 2 || argument.front() != '-')
            return fail("unexpected argument " + Quoted(argument) + ": the program takes no files");

        std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
        const auto equals = name.find('=');
        const bool inlineValue = equals != std::string_view::npos;
        name = name.substr(0, equals);
        const auto option = std::find_if(kQtOptions.begin(), kQtOptions.end(),
                                         [&](const QtOption& o) { return o.name == name; });
        if (option == kQtOptions.end() || (inlineValue && !option->takesValue))
            return fail("unknown option " + Quoted(argument));
        if (!option->takesValue) continue;

        std::string_view value;
        if (inlineValue) {
            value = argument.substr(argument.find('=') + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            return fail("option " + Quoted(argument) + " needs a value");
        }
        if (name == "platform") result.platform = value;
        if (name == "display") result.display = value;
        if (name == "style") result.style = value;
    }
    return result;
}

std::string NoDisplayMessage(std::string_view platform, std::string_view display, const char* x11Display,
                             const char* waylandDisplay) {
    const std::string_view plugin = platform.substr(0, platform.find(':'));
    if (!plugin.empty() && plugin != "xcb" && plugin != "wayland")
        return "cannot open the window: Qt's platform plug-in '" + std::string(plugin) + "' did not start";
    if (display.empty() && Unset(x11Display) && Unset(waylandDisplay))
        return "cannot open the window: DISPLAY and WAYLAND_DISPLAY are unset, so there is no X11 or Wayland "
               "display to show it on";
    const std::string x11 = !display.empty() ? "-display " + std::string(display)
                            : Unset(x11Display) ? std::string("DISPLAY unset")
                                                : "DISPLAY=" + std::string(x11Display);
    const std::string wayland = Unset(waylandDisplay) ? std::string("WAYLAND_DISPLAY unset")
                                                      : "WAYLAND_DISPLAY=" + std::string(waylandDisplay);
    return "cannot open the window: no display answered (" + x11 + ", " + wayland + ")";
}

std::string UsageText() {
    return std::string("Usage: tunewell [--help | --version] [Qt options]\n"
                       "\n"
                       "Recommends the carburetor main jet size for Triumph motorcycles: describe the\n"
                       "bike's setup in the window, press Calculate and read the recommended size.\n"
                       "\n"
                       "Options:\n"
                       "  -h, --help       show this help and exit\n"
                       "      --version    show the version and exit\n"
                       "\n"
                       "Qt's own options are accepted as well, among them:\n"
                       "  -display :N      the X display to open the window on\n"
                       "  -platform NAME   the Qt platform plug-in: xcb, wayland, offscreen, ...\n"
                       "  -style NAME      the widget style\n");
}

std::string VersionText() { return std::string(kAppName) + " " + kVersion + "\n"; }

}  // namespace tunewell
