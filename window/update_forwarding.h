#pragma once

// How the window's accessibility update handlers hand an event on: each is a bare function
// Qt calls in place of its bridge, and keeps the handler it found when installed.

#include <QAccessible>

namespace tunewell {

// Hands event to next, the handler found when the caller was installed, or with none to the
// platform's bridge. A handler installed after the caller keeps its place.
void ForwardUpdate(QAccessible::UpdateHandler next, QAccessibleEvent* event);

}  // namespace tunewell
