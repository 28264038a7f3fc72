#include "app/display_start.h"

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "app/platform.h"
#include "app/start_failure.h"

namespace tunewell {
namespace {

struct HeldMessage {
    QtMsgType type;
    const char* file;  // Qt's context strings are literals: they outlive the start
    int line;
    const char* function;
    const char* category;
    QString text;
};

// Qt takes a plain function as its message handler, so what it needs lives here, for as long
// as the one guard watches. Qt's threads may log while the main one starts the platform.
struct GuardState {
    std::string platform;
    std::vector<HeldMessage> held;
    FatalCountdown fatalWarnings{std::getenv("QT_FATAL_WARNINGS")};
    FatalCountdown fatalCriticals{std::getenv("QT_FATAL_CRITICALS")};
};
std::mutex stateMutex;
std::optional<GuardState> state;      // guarded by stateMutex
QtMessageHandler previous = nullptr;  // the handler before the guard's, kept after it

// Prints our line, then what Qt said as Qt prints it, and ends. Called with stateMutex held.
[[noreturn]] void FailLocked(const std::string& line) {
    std::fprintf(stderr, "tunewell: %s\n", line.c_str());
    std::fflush(stderr);
    ShowErrorBox(line);
    std::vector<std::string> texts;
    for (const HeldMessage& message : state->held) texts.push_back(message.text.toStdString());
    const std::vector<bool> shown = ShownAfterTheLine(texts);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!shown[i]) continue;
        const HeldMessage& message = state->held[i];
        previous(message.type, {message.file, message.line, message.function, message.category},
                 QString::fromStdString(WithoutReinstallAdvice(texts[i])));
    }
    std::fflush(stderr);
    std::_Exit(1);
}

std::string LineFromQt(std::string_view fatalBecause) {
    std::vector<std::string> texts;
    for (const HeldMessage& message : state->held) texts.push_back(message.text.toStdString());
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* environmentPlatform = std::getenv("QT_QPA_PLATFORM");
    const std::string_view platform = !state->platform.empty() ? std::string_view(state->platform)
                                      : environmentPlatform    ? std::string_view(environmentPlatform)
                                                               : std::string_view();
    return StartFailureLine(texts, {platform, wayland ? wayland : "", fatalBecause});
}

void HoldOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::unique_lock lock(stateMutex);
    if (!state) {
        // Released while this message was on its way.
        lock.unlock();
        previous(type, context, text);
        return;
    }
    state->held.push_back({type, context.file, context.line, context.function, context.category, text});
    const std::string_view fatalBecause =
        type == QtWarningMsg && state->fatalWarnings.CountIsFatal()     ? "QT_FATAL_WARNINGS"
        : type == QtCriticalMsg && state->fatalCriticals.CountIsFatal() ? "QT_FATAL_CRITICALS"
                                                                        : "";
    if (type == QtFatalMsg || !fatalBecause.empty()) FailLocked(LineFromQt(fatalBecause));
}

}  // namespace

DisplayStartGuard::DisplayStartGuard(std::string platform) {
    const std::lock_guard lock(stateMutex);
    Q_ASSERT(!state);
    state.emplace();
    state->platform = std::move(platform);
    previous = qInstallMessageHandler(HoldOrFail);
    // Where the plug-ins are built in, Qt's own report of a missing one is a message box that
    // advises reinstalling, shown before any message reaches the guard: ask first.
    const char* requested = state->platform.empty() ? RequestedPlatform() : state->platform.c_str();
    if (requested && !PlatformPluginPresent(requested)) FailLocked(StartFailureLine({}, {requested, "", ""}));
}

DisplayStartGuard::~DisplayStartGuard() {
    Release();
}

void DisplayStartGuard::Release() {
    std::vector<HeldMessage> held;
    {
        const std::lock_guard lock(stateMutex);
        if (!state) return;
        qInstallMessageHandler(previous);
        held = std::move(state->held);
        state.reset();
    }
    // Straight to the handler: through qt_message_output Qt would count them towards
    // QT_FATAL_WARNINGS a second time.
    for (const HeldMessage& message : held)
        previous(message.type, {message.file, message.line, message.function, message.category}, message.text);
}

void DisplayStartGuard::Fail(const std::string& line) {
    stateMutex.lock();  // held until the end: no one else prints meanwhile
    Q_ASSERT(state);
    FailLocked(line);
}

}  // namespace tunewell
