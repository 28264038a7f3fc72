#pragma once

// The one line of ours that heads a failed start: what is missing, read from what Qt said
// while it tried its platform plug-ins. Needs no display (only Qt Core), so that it is tested
// without one.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tunewell {

// What the line is made from besides Qt's messages, which name no platform when a plug-in
// ends the start itself (eglfs does).
struct StartRequest {
    std::string_view platform;        // -platform, else QT_QPA_PLATFORM; empty when neither
    std::string_view waylandDisplay;  // WAYLAND_DISPLAY, empty when unset
    // QT_FATAL_WARNINGS or QT_FATAL_CRITICALS when it made the last message fatal, else empty
    std::string_view fatalBecause;
};

// qtMessages are the texts of what Qt said, in order, the fatal one last. The result starts
// "cannot open the window: " and holds no newline.
std::string StartFailureLine(std::span<const std::string> qtMessages, const StartRequest& request);

// The line when the platform started but gave the program no screen (linuxfb without a
// framebuffer does), which Qt only notices later, when the window is made.
std::string NoScreenLine(std::string_view platform);

// Qt's message without its advice to reinstall the program, which misleads once our line has
// named the cause; the rest (the plug-ins Qt has, say) is kept as Qt wrote it.
std::string WithoutReinstallAdvice(std::string message);

// Which of Qt's messages (true) follow our line: all but Qt's closing summary, "no Qt platform
// plugin could be initialized" with the plug-ins it has, when every plug-in Qt tried was there
// (and so failed for another reason, which our line names where Qt said it): the summary then
// only suggests a missing one.
std::vector<bool> ShownAfterTheLine(std::span<const std::string> qtMessages);

// Which of Qt's warnings (or criticals) end the program, as Qt 6.4 decides it: with
// QT_FATAL_WARNINGS=N (a number as QByteArray::toInt reads it in base 0) the Nth one does,
// with any other non-empty value (a word, or a number out of int's range) the first. Qt calls
// the message handler before it aborts, so a handler that counts alike knows in time.
class FatalCountdown {
public:
    explicit FatalCountdown(const char* variable);  // the variable's value, nullptr when unset
    bool CountIsFatal();                            // counts one message; true for the fatal one

private:
    int left_ = 0;  // as Qt's counter: 0 is never fatal, below 0 never reaches 1
};

}  // namespace tunewell
