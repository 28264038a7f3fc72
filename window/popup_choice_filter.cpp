#include "window/popup_choice_filter.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include "window/update_forwarding.h"

namespace tunewell {

namespace {

// Qt's update handler is a bare function, so what it keeps has to live here: the handler it
// stands in front of, the object Qt last reported as focused, and the list whose popup the
// focus has just come back from.
QAccessible::UpdateHandler forwardedTo = nullptr;
QPointer<QObject> reportedFocus;
QPointer<QComboBox> backFromPopup;

bool IsTextChange(QAccessible::Event type) {
    return type == QAccessible::TextInserted || type == QAccessible::TextRemoved || type == QAccessible::TextUpdated;
}

bool Unchanged(const QAccessibleEvent& event) {
    if (event.type() != QAccessible::TextUpdated) return false;
    const auto& update = static_cast<const QAccessibleTextUpdateEvent&>(event);
    return update.textRemoved() == update.textInserted();
}

void FilterUpdate(QAccessibleEvent* event) {
    if (event->type() == QAccessible::Focus) {
        auto* box = qobject_cast<QComboBox*>(event->object());
        backFromPopup = box && reportedFocus && reportedFocus == box->view() ? box : nullptr;
        reportedFocus = event->object();
        // The choice's text is set before Qt is back in its event loop; a popup closed with
        // Escape, or on the entry already shown, sets none, and the user's next edit is told.
        if (backFromPopup)
            QMetaObject::invokeMethod(
                box, [] { backFromPopup = nullptr; }, Qt::QueuedConnection);
    } else if (IsTextChange(event->type())) {
        if (Unchanged(*event)) return;
        if (backFromPopup && event->object() == backFromPopup->lineEdit()) {
            backFromPopup = nullptr;
            return;
        }
    }
    ForwardUpdate(forwardedTo, event);
}

}  // namespace

void InstallPopupChoiceFilter() {
    forwardedTo = QAccessible::installUpdateHandler(FilterUpdate);
}

}  // namespace tunewell
