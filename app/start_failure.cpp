#include "app/start_failure.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <vector>

#include "app/command_line.h"

namespace tunewell {
namespace {

// The text between the first two double quotes after `after` in `message`, if any.
std::string_view QuotedAfter(std::string_view message, std::string_view after) {
    const std::size_t at = message.find(after);
    if (at == std::string_view::npos) return {};
    const std::size_t open = message.find('"', at + after.size());
    if (open == std::string_view::npos) return {};
    const std::size_t close = message.find('"', open + 1);
    if (close == std::string_view::npos) return {};
    return message.substr(open + 1, close - open - 1);
}

struct Reading {
    std::string_view says;  // a piece of one of Qt 6.4's messages
    std::string (*reason)(std::string_view message, const StartRequest& request);
};

// What each of Qt's own start-up messages means to a user, by the plug-in that says it.
constexpr std::array kReadings{
    // xcb: "could not connect to display NAME", the name empty when none was given
    Reading{"could not connect to display",
            [](std::string_view message, const StartRequest&) {
                std::string_view name = message.substr(message.find("display") + 7);
                while (name.starts_with(' ')) name.remove_prefix(1);
                while (name.ends_with(' ') || name.ends_with('\n')) name.remove_suffix(1);
                return name.empty() ? std::string("no X display was named (DISPLAY is unset or empty)")
                                    : "no X display answered at " + Quoted(name);
            }},
    // wayland
    Reading{"Failed to create wl_display",
            [](std::string_view, const StartRequest& request) {
                return request.waylandDisplay.empty()
                           ? std::string("no Wayland compositor answered (WAYLAND_DISPLAY is unset)")
                           : "no Wayland compositor answered at " + Quoted(request.waylandDisplay);
            }},
    // any platform: the plug-in's library is not where Qt looks
    Reading{"Could not find the Qt platform plugin",
            [](std::string_view message, const StartRequest&) {
                return "Qt found no platform plug-in " +
                       Quoted(QuotedAfter(message, "Could not find the Qt platform plugin")) + " in its plug-in folder";
            }},
    // eglfs
    Reading{"Could not find DRM device",
            [](std::string_view, const StartRequest& request) {
                return "Qt's platform plug-in " + Quoted(request.platform.empty() ? "eglfs" : request.platform) +
                       " found no graphics device (no DRM device)";
            }},
    Reading{"Could not open egl display",
            [](std::string_view, const StartRequest& request) {
                return "Qt's platform plug-in " + Quoted(request.platform.empty() ? "eglfs" : request.platform) +
                       " could not open an EGL display";
            }},
};

constexpr std::string_view kCouldNotLoad = "Could not load the Qt platform plugin";

}  // namespace

std::string StartFailureLine(std::span<const std::string> qtMessages, const StartRequest& request) {
    std::vector<std::string> reasons;
    std::string lastPlugin;  // the plug-in Qt last named as failing, if it named one
    for (const std::string& message : qtMessages) {
        for (const Reading& reading : kReadings) {
            if (message.find(reading.says) == std::string::npos) continue;
            std::string reason = reading.reason(message, request);
            if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end())
                reasons.push_back(std::move(reason));
        }
        if (const std::string_view plugin = QuotedAfter(message, kCouldNotLoad); !plugin.empty()) lastPlugin = plugin;
    }
    std::string line = "cannot open the window: ";
    if (reasons.empty() && !request.fatalBecause.empty())
        return line + "Qt ended the start on the message below, as " + std::string(request.fatalBecause) + " asks";
    if (reasons.empty()) {
        const std::string_view platform = !lastPlugin.empty() ? std::string_view(lastPlugin) : request.platform;
        line += platform.empty() ? std::string("Qt could not start a platform plug-in")
                                 : "Qt's platform plug-in " + Quoted(platform) + " did not start";
        return line;
    }
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        if (i > 0) line += "; ";
        line += reasons[i];
    }
    return line;
}

std::string NoScreenLine(std::string_view platform) {
    return "cannot open the window: Qt's platform plug-in " + Quoted(platform) + " found no screen";
}

std::string WithoutReinstallAdvice(std::string message) {
    // Qt 6.4's words, in qguiapplication.cpp's init_platform.
    constexpr std::string_view kAdvice = " Reinstalling the application may fix this problem.";
    for (std::size_t at; (at = message.find(kAdvice)) != std::string::npos;) message.erase(at, kAdvice.size());
    return message;
}

std::vector<bool> ShownAfterTheLine(std::span<const std::string> qtMessages) {
    // Qt 6.4's words, in qguiapplication.cpp's init_platform and the factory loader.
    constexpr std::string_view kSummary = "no Qt platform plugin could be initialized";
    constexpr std::string_view kNotFound = "Could not find the Qt platform plugin";
    const bool missing = std::any_of(qtMessages.begin(), qtMessages.end(), [&](const std::string& message) {
        return message.find(kNotFound) != message.npos;
    });
    std::vector<bool> shown;
    for (const std::string& message : qtMessages) shown.push_back(missing || message.find(kSummary) == message.npos);
    return shown;
}

// Read as qlogging.cpp's checked_var_value reads it, with the same QByteArray::toInt: any
// other reading (strtol's, say) differs on spaces, overflow or 0b, and then Qt aborts where
// the guard saw nothing fatal, or the guard ends a start that Qt would let run.
FatalCountdown::FatalCountdown(const char* variable) {
    const QByteArray value(variable);
    if (value.isEmpty()) return;
    bool ok = false;
    const int count = value.toInt(&ok, 0);
    left_ = ok ? count : 1;
}

bool FatalCountdown::CountIsFatal() {
    if (left_ == 0) return false;
    const int was = left_;
    // Wraps as Qt's atomic counter does, where a signed decrement could overflow.
    left_ = static_cast<int>(static_cast<unsigned>(left_) - 1u);
    return was == 1;
}

}  // namespace tunewell
