#include "app/display_start.h"

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/platform.h"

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
// as the one guard does.
struct GuardState {
    std::string failureLine;
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> held;
};
GuardState* state = nullptr;

void HoldOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        ReportStartFailure(state->failureLine);
        std::_Exit(1);
    }
    state->held.push_back({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

DisplayStartGuard::DisplayStartGuard(std::string message) {
    Q_ASSERT(!state);
    state = new GuardState{std::move(message), nullptr, {}};
    state->previous = qInstallMessageHandler(HoldOrFail);
}

DisplayStartGuard::~DisplayStartGuard() {
    qInstallMessageHandler(state->previous);
    for (const HeldMessage& message : state->held) {
        const QMessageLogContext context(message.file, message.line, message.function, message.category);
        qt_message_output(message.type, context, message.text);
    }
    delete state;
    state = nullptr;
}

}  // namespace tunewell
