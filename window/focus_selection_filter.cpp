#include "window/focus_selection_filter.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>

namespace tunewell {

namespace {

// Qt's update handler is a bare function, so what it keeps has to live here: the handler it
// stands in front of, and the object Qt last reported as focused.
QAccessible::UpdateHandler forwardedTo = nullptr;
QPointer<QObject> reportedFocus;

bool FromFocusChange(const QAccessibleEvent& event) {
    if (event.type() != QAccessible::TextSelectionChanged && event.type() != QAccessible::TextCaretMoved) return false;
    const auto* edit = qobject_cast<const QLineEdit*>(event.object());
    return edit && !HoldsReportedFocus(*edit);
}

void FilterUpdate(QAccessibleEvent* event) {
    if (event->type() == QAccessible::Focus) reportedFocus = event->object();
    if (FromFocusChange(*event)) return;
    // Through Qt again with the handler before in place: with none, it goes to the platform.
    // Qt then updates a table's cached cells for a model change a second time, which only
    // shifts header cells, and the window's lists have none.
    QAccessible::installUpdateHandler(forwardedTo);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(FilterUpdate);
}

}  // namespace

bool HoldsReportedFocus(const QLineEdit& edit) {
    return edit.hasFocus() && (!reportedFocus || reportedFocus == QApplication::focusWidget());
}

void InstallFocusSelectionFilter() {
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(FilterUpdate);
    if (before != FilterUpdate) forwardedTo = before;
}

}  // namespace tunewell
