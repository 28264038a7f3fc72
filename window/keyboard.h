#pragma once

// Keyboard habits of classic dialogs that Qt's widgets lack on their own.

class QButtonGroup;
class QPushButton;

namespace tunewell {

// Enter and the keypad's Enter press the button while it has the focus, as space does. The
// button does not become a default button: with the focus elsewhere, Enter presses nothing.
void PressOnEnter(QPushButton* button);

// Tab and Backtab enter the group at its checked button, not at the one that last had the
// focus.
void EnterAtChecked(QButtonGroup* group);

// The arrow keys move through the group in its id order, Up and Left back, Down and Right on,
// from either end to the other, and check the button they land on.
void ArrowsCycle(QButtonGroup* group);

}  // namespace tunewell
