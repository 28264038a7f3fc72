#pragma once

// Keeps from screen readers the selection a line edit gains on Tab and loses on leaving.
//
// Qt 6.4's line edit selects all inside its FocusIn and deselects inside its FocusOut, and
// reports either before Qt reports the focus change itself. Orca 43 speaks a selection change
// on any object, so it said the result twice on entering a field and "Text unselected." after
// leaving one. This filter, an update handler in front of Qt's bridge, drops a line edit's
// selection and caret events while it does not hold the reported focus; the field still
// selects and deselects for the eye, and what the user selects inside it is told as before.
//
// It can go when Qt reports the focus before the selection, and e2e.screen-reader.tab-round
// passes without it. The account of this workaround is this one; others point here.

class QLineEdit;

namespace tunewell {

// Installs the filter in front of the update handler in place, which it forwards every other
// event to; a handler installed later stays in place. Calling it again does nothing.
void InstallFocusSelectionFilter();

// Whether edit holds the focus Qt last reported to screen readers. Before the first report
// nothing is known, and a focused field counts as holding it.
bool HoldsReportedFocus(const QLineEdit& edit);

}  // namespace tunewell
