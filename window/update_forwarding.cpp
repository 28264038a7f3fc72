#include "window/update_forwarding.h"

namespace tunewell {

// Only Qt reaches the platform's bridge: so through Qt again with no handler installed, then
// whatever was installed back in place. Qt then updates a table's cached cells for a model
// change a second time, which only shifts header cells, and the window's lists have none.
void ForwardUpdate(QAccessible::UpdateHandler next, QAccessibleEvent* event) {
    if (next) {
        next(event);
        return;
    }
    const QAccessible::UpdateHandler installed = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    // One installed meanwhile, by whatever the event set off, stays.
    if (const QAccessible::UpdateHandler meanwhile = QAccessible::installUpdateHandler(installed))
        QAccessible::installUpdateHandler(meanwhile);
}

}  // namespace tunewell
