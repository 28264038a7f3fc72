#pragma once

// What screen readers get from the window beyond Qt's own interfaces: each control whose
// Qt 6.4 interface says something wrong gets one of ours, and the window reads as a window.

class QMetaObject;
class QObject;
class QAccessibleInterface;

namespace tunewell {

// The interface for object where the window needs its own, or nullptr to leave it to Qt;
// windowClass is the window's own class, which Qt reads as a mere filler.
QAccessibleInterface* AccessibleFor(const QMetaObject& windowClass, QObject* object);

// Installs the window's process-wide accessibility hooks: the factory above, for the
// calculator window, and the update filters (window/focus_selection_filter.h,
// window/popup_choice_filter.h). Call it beside ApplyDialogLook, before any widget exists;
// calling it again does nothing.
void InstallAccessibility();

}  // namespace tunewell
