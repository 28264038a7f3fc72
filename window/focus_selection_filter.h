#pragma once

// Keeps from screen readers the selection a line edit gains on Tab and loses on leaving.
//
// Qt 6.4's line edit selects all inside its FocusIn and deselects inside its FocusOut, and
// reports either before Qt reports the focus change itself. Orca 43 speaks a selection change
// on any object, so it said the result twice on entering a field and "Text unselected." after
// leaving one. This filter, an update handler in front of Qt's bridge, drops a line edit's
// selection and caret events while it does not hold the reported focus. The field still
// selects and deselects for the eye, what the user selects in it is told as before, and a
// field left answers with no selection, as it shows none.
//
// It can go when Qt reports the focus before the selection, and e2e.screen-reader.tab-round
// passes without it. The account of this workaround is this one; others point here.

namespace tunewell {

// Installs the filter in front of the update handler in place, which it forwards every other
// event to; InstallAccessibility (window/accessible_factory.h) calls it once.
void InstallFocusSelectionFilter();

}  // namespace tunewell
