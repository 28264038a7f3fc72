#include "app/platform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QWidget>

#include <emscripten/val.h>

// In a browser there is no console to attach to, no command line and no other platform: the
// web plug-in is built into the program.

namespace tunewell {
namespace {

// Qt 6.4's web platform tells the browser nothing of what it draws, so the page keeps two
// texts of its own in step with the window: the result, in a live region that a screen reader
// reads out when it changes, and the tooltip on show, where the breakdown appears.
void SetPageText(const char* id, const QString& text) {
    emscripten::val element =
        emscripten::val::global("document").call<emscripten::val>("getElementById", std::string(id));
    if (!element.isNull() && !element.isUndefined()) element.set("textContent", text.toStdString());
}

class PageMirror final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType() || (event->type() != QEvent::Show && event->type() != QEvent::Hide)) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow()) return false;
        if (widget->inherits("QTipLabel")) {
            const auto* tip = static_cast<QLabel*>(widget);
            SetPageText("tooltip", event->type() == QEvent::Show ? tip->text() : QString());
        } else if (event->type() == QEvent::Show && !result_) {
            result_ = widget->findChild<QLineEdit*>(QStringLiteral("txtJets"));
            if (result_) {
                SetPageText("result", result_->text());
                connect(result_, &QLineEdit::textChanged, this,
                        [](const QString& text) { SetPageText("result", text); });
            }
        }
        return false;
    }

private:
    QLineEdit* result_ = nullptr;
};

void MirrorToPage() {
    qApp->installEventFilter(new PageMirror(qApp));
}

// Once the application exists, before the window does.
Q_COREAPP_STARTUP_FUNCTION(MirrorToPage)

}  // namespace

CommandLineConventions CommandLineConventionsHere() {
    // The page starts the program with no arguments; the web plug-in is the only one built in.
    return {.x11 = false, .slashHelp = false, .platforms = "wasm"};
}

void AttachParentConsole() {}

const char* RequestedPlatform() {
    return "wasm";
}

bool PlatformPluginPresent(std::string_view) {
    return true;
}

// What the program writes to stderr reaches the page, which shows a failed start itself.
void ShowErrorBox(const std::string&) {}

}  // namespace tunewell
