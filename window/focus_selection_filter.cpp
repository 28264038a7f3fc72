#include "window/focus_selection_filter.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include "window/update_forwarding.h"

namespace tunewell {

namespace {

// Qt's update handler is a bare function, so what it keeps has to live here: the handler it
// stands in front of, and the object Qt last reported as focused.
QAccessible::UpdateHandler forwardedTo = nullptr;
QPointer<QObject> reportedFocus;

// A line edit selects all inside its FocusIn and deselects inside its FocusOut, and tells
// either before Qt reports the new focus: then the field does not hold the reported focus.
// Before the first report nothing is known, and a focused field counts as holding it.
bool HoldsReportedFocus(const QLineEdit& edit) {
    return edit.hasFocus() && (!reportedFocus || reportedFocus == QApplication::focusWidget());
}

bool FromFocusChange(const QAccessibleEvent& event) {
    if (event.type() != QAccessible::TextSelectionChanged && event.type() != QAccessible::TextCaretMoved) return false;
    const auto* edit = qobject_cast<const QLineEdit*>(event.object());
    return edit && !HoldsReportedFocus(*edit);
}

void FilterUpdate(QAccessibleEvent* event) {
    if (event->type() == QAccessible::Focus) reportedFocus = event->object();
    if (FromFocusChange(*event)) return;
    ForwardUpdate(forwardedTo, event);
}

}  // namespace

void InstallFocusSelectionFilter() {
    forwardedTo = QAccessible::installUpdateHandler(FilterUpdate);
}

}  // namespace tunewell
