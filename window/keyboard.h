#pragma once

// Keyboard habits of classic dialogs that Qt's widgets lack on their own.

class QButtonGroup;
class QPushButton;

namespace tunewell {

// Enter and the keypad's Enter press the button while it has the focus, as space does. The
// button does not become a default button: with the focus elsewhere, Enter presses nothing.
void PressOnEnter(QPushButton* button);

// Tab and Backtab enter the group at its checked button, not at the one that last had the
// focus; the arrow keys inside the group work as before.
void EnterAtChecked(QButtonGroup* group);

}  // namespace tunewell
