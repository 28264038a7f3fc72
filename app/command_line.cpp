#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

#include "app/version.h"

namespace tunewell {
namespace {

using Takes = QtOption::Takes;

// The options Qt 6.4 takes from the command line itself, as its sources read them:
// QCoreApplicationPrivate::processCommandLineArguments, QGuiApplicationPrivate::init and
// init_platform, QApplicationPrivate::process_cmdline and the xcb plug-in's QXcbIntegration
// constructor (the wayland and windows plug-ins read none). Each may be written with one dash
// or two; a value is the next argument, and only -style, -stylesheet and -qmljsdebugger also
// take it after '='. Qt applies -geometry, -title and -icon (aliases of the -qwindow* ones)
// only while xcb is the platform, and leaves them unread elsewhere, which is harmless where
// xcb is built.
constexpr std::array kQtOptions{
    QtOption{"qmljsdebugger", Takes::ValueOrEquals},
    QtOption{"platform", Takes::Value},
    QtOption{"platformpluginpath", Takes::Value},
    QtOption{"platformtheme", Takes::Value},
    QtOption{"qwindowgeometry", Takes::Value},
    QtOption{"qwindowtitle", Takes::Value},
    QtOption{"qwindowicon", Takes::Value},
    QtOption{"geometry", Takes::Value, true},
    QtOption{"title", Takes::Value, true},
    QtOption{"icon", Takes::Value, true},
    QtOption{"plugin", Takes::Value},
    QtOption{"reverse", Takes::Nothing},
    QtOption{"session", Takes::Value},
    QtOption{"testability", Takes::Nothing},
    QtOption{"style", Takes::ValueOrEquals},
    QtOption{"stylesheet", Takes::ValueOrEquals},
    QtOption{"widgetcount", Takes::Nothing},
    QtOption{"qdevel", Takes::Nothing},  // obsolete, still swallowed
    QtOption{"qdebug", Takes::Nothing},  // obsolete, still swallowed
    QtOption{"display", Takes::Value, true},
    QtOption{"name", Takes::Value, true},
    QtOption{"visual", Takes::Value, true},
    QtOption{"nograb", Takes::Nothing, true},
    QtOption{"dograb", Takes::Nothing, true},
};

// The match is exact and case-sensitive. An option that only X11 reads is treated as absent when
// conventions.x11 is false, so there -display ends as an unknown option. The pointer leads into
// the constant table and stays valid for the whole run.
const QtOption* FindQtOption(std::string_view name, const CommandLineConventions& conventions) {
    const auto option = std::find_if(kQtOptions.begin(), kQtOptions.end(), [&](const QtOption& o) {
        return o.name == name && (conventions.x11 || !o.x11Only);
    });
    return option == kQtOptions.end() ? nullptr : &*option;
}

// "/help", "/V": a slash and letters, which no Windows path is (a file is "C:\\...", "\\\\host\\..."
// or a name with no slash in front).
bool IsSlashSwitch(std::string_view argument) {
    return argument.size() >= 2 && argument.front() == '/' &&
           std::all_of(argument.begin() + 1, argument.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

}  // namespace

// The whole table, X11-only entries included: the filter by conventions is applied only in
// FindQtOption.
std::span<const QtOption> QtOptions() {
    return kQtOptions;
}

std::string Quoted(std::string_view text) {
    // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) on "'" + std::string + "'".
    std::string quoted(1, '\'');
    quoted.append(text).push_back('\'');
    return quoted;
}

// Only an ASCII first letter is raised, without regard to the locale, and a full stop already
// there is not doubled: "option '-style' needs a value" becomes "Option '-style' needs a value.".
std::string AsSentence(std::string_view line) {
    std::string sentence(line);
    if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z')
        sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
    if (!sentence.ends_with('.')) sentence.push_back('.');
    return sentence;
}

CommandLine ParseCommandLine(std::span<const char* const> arguments, const CommandLineConventions& conventions) {
    CommandLine result;
    const auto fail = [&](std::string message) {
        result.action = CommandLine::Action::Error;
        result.error = std::move(message);
        return result;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // The first of --help and --version wins, as in most programs.
        if (argument == "--help" || argument == "-h" || (conventions.slashHelp && argument == "/?")) {
            if (result.action == CommandLine::Action::Run) result.action = CommandLine::Action::Help;
            continue;
        }
        if (argument == "--version") {
            if (result.action == CommandLine::Action::Run) result.action = CommandLine::Action::Version;
            continue;
        }
        if (conventions.slashHelp && IsSlashSwitch(argument)) {
            // Windows' own way to write an option: /help and /version as their dashed forms.
            const std::string_view name = argument.substr(1);
            const auto is = [&](std::string_view word) {
                return std::equal(name.begin(), name.end(), word.begin(), word.end(),
                                  [](char a, char b) { return (a | 0x20) == b; });
            };
            CommandLine::Action action = CommandLine::Action::Error;
            if (is("h") || is("help")) action = CommandLine::Action::Help;
            if (is("version")) action = CommandLine::Action::Version;
            if (action == CommandLine::Action::Error) return fail("unknown option " + Quoted(argument));
            if (result.action == CommandLine::Action::Run) result.action = action;
            continue;
        }
        if (argument.size() < 2 || argument.front() != '-')
            return fail("unexpected argument " + Quoted(argument) + ": the program takes no files");

        const std::string_view dashes = argument.substr(0, argument.starts_with("--") ? 2 : 1);
        const std::string_view spelled = argument.substr(dashes.size());
        const std::size_t equals = spelled.find('=');
        const std::string_view name = spelled.substr(0, equals);
        const QtOption* option = FindQtOption(name, conventions);
        if (option == nullptr) return fail("unknown option " + Quoted(argument));

        std::string_view value;
        if (equals != std::string_view::npos) {
            if (option->takes == Takes::Nothing)
                return fail("unknown option " + Quoted(argument) + ": Qt's " +
                            Quoted(std::string(dashes).append(name)) + " takes no value");
            if (option->takes == Takes::Value)
                return fail("unknown option " + Quoted(argument) + ": write it as " +
                            Quoted(std::string(dashes).append(name).append(" ").append(spelled.substr(equals + 1))));
            value = spelled.substr(equals + 1);
        } else if (option->takes != Takes::Nothing) {
            if (i + 1 == arguments.size()) return fail("option " + Quoted(argument) + " needs a value");
            value = arguments[++i];
        }
        if (name == "platform") result.platform = value;
        if (name == "style") result.style = value;
    }
    return result;
}

int Answer(const CommandLine& command, const CommandLineConventions& conventions) {
    switch (command.action) {
    case CommandLine::Action::Help: std::fputs(UsageText(conventions).c_str(), stdout); return 0;
    case CommandLine::Action::Version: std::fputs(VersionText().c_str(), stdout); return 0;
    // Run is listed only to complete the switch: callers must not pass it, since it would share
    // the error's text and status.
    case CommandLine::Action::Error:
    case CommandLine::Action::Run: break;
    }
    std::fprintf(stderr, "tunewell: %s\nTry 'tunewell --help' for more information.\n", command.error.c_str());
    return 2;
}

std::string UsageText(const CommandLineConventions& conventions) {
    std::string usage =
        "Usage: tunewell [--help | --version] [Qt options]\n"
        "\n"
        "Recommends the carburetor main jet size for Triumph motorcycles: describe the\n"
        "bike's setup in the window, press Calculate and read the recommended size.\n"
        "\n"
        "Options:\n";
    // Both variants pad to the same column, so the descriptions stay aligned.
    usage += conventions.slashHelp ? "  -h, --help, /?   show this help and exit\n"
                                   : "  -h, --help       show this help and exit\n";
    usage +=
        "      --version    show the version and exit\n"
        "\n"
        "Qt's own options are accepted as well, written as Qt reads them, among them:\n";
    if (conventions.x11) usage += "  -display :N      the X display to open the window on\n";
    usage += "  -platform NAME   the Qt platform plug-in: " + conventions.platforms + "\n";
    usage += "  -style NAME      the widget style (also -style=NAME)\n";
    return usage;
}

std::string VersionText() {
    return std::string(kAppName) + " " + kVersion + "\n";
}

}  // namespace tunewell
