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

// With no handler before it, an event goes to the platform's bridge, which only Qt reaches: so
// through Qt again with none installed, then whatever was installed back in place. Qt then
// updates a table's cached cells for a model change a second time, which only shifts header
// cells, and the window's lists have none.
void ToPlatform(QAccessibleEvent* event) {
    const QAccessible::UpdateHandler installed = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    // One installed meanwhile, by whatever the event set off, stays.
    if (const QAccessible::UpdateHandler meanwhile = QAccessible::installUpdateHandler(installed))
        QAccessible::installUpdateHandler(meanwhile);
}

void FilterUpdate(QAccessibleEvent* event) {
    if (event->type() == QAccessible::Focus) reportedFocus = event->object();
    if (FromFocusChange(*event)) return;
    if (forwardedTo)
        forwardedTo(event);
    else
        ToPlatform(event);
}

}  // namespace

bool HoldsReportedFocus(const QLineEdit& edit) {
    return edit.hasFocus() && (!reportedFocus || reportedFocus == QApplication::focusWidget());
}

void InstallFocusSelectionFilter() {
    // Once: installed again it would stand in front of itself, or of a handler installed
    // after it, and lose that handler's place.
    static const bool installed = [] {
        forwardedTo = QAccessible::installUpdateHandler(FilterUpdate);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace tunewell
