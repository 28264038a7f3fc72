/*
 * Passes accessibility events on to the previously installed handler, changing the sender of text
 * events that come from a combo box's own line edit. For those, FilterUpdate builds an event of
 * the same kind on the stack, with the box as its object, and forwards it in place of the
 * original. Each event received leads to one ForwardUpdate call, and the saved handler is the only
 * state.
 */
#include "window/list_field_filter.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>

#include "window/update_forwarding.h"

namespace tunewell {

namespace {

// Qt's update handler is a bare function, so the handler it stands in front of lives here.
QAccessible::UpdateHandler forwardedTo = nullptr;

void FilterUpdate(QAccessibleEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(event->object());
    auto* box = field ? qobject_cast<QComboBox*>(field->parentWidget()) : nullptr;
    // A line edit merely parented to a combo box is not enough; it must be the box's current edit
    // field.
    if (!box || box->lineEdit() != field) {
        ForwardUpdate(forwardedTo, event);
        return;
    }
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto& typed = static_cast<const QAccessibleTextInsertEvent&>(*event);
        QAccessibleTextInsertEvent asBox(box, typed.changePosition(), typed.textInserted());
        // The constructor puts the cursor after the inserted text, at 5 for two characters
        // inserted at 3; the field's real position replaces that.
        asBox.setCursorPosition(typed.cursorPosition());
        ForwardUpdate(forwardedTo, &asBox);
        return;
    }
    case QAccessible::TextRemoved: {
        const auto& removed = static_cast<const QAccessibleTextRemoveEvent&>(*event);
        QAccessibleTextRemoveEvent asBox(box, removed.changePosition(), removed.textRemoved());
        asBox.setCursorPosition(removed.cursorPosition());
        ForwardUpdate(forwardedTo, &asBox);
        return;
    }
    case QAccessible::TextUpdated: {
        const auto& updated = static_cast<const QAccessibleTextUpdateEvent&>(*event);
        QAccessibleTextUpdateEvent asBox(box, updated.changePosition(), updated.textRemoved(), updated.textInserted());
        asBox.setCursorPosition(updated.cursorPosition());
        ForwardUpdate(forwardedTo, &asBox);
        return;
    }
    case QAccessible::TextCaretMoved: {
        QAccessibleTextCursorEvent asBox(box, static_cast<const QAccessibleTextCursorEvent&>(*event).cursorPosition());
        ForwardUpdate(forwardedTo, &asBox);
        return;
    }
    case QAccessible::TextSelectionChanged: {
        const auto& selected = static_cast<const QAccessibleTextSelectionEvent&>(*event);
        QAccessibleTextSelectionEvent asBox(box, selected.selectionStart(), selected.selectionEnd());
        // The constructor assumes the cursor is at the selection's end, which is wrong for one
        // extended backwards.
        asBox.setCursorPosition(selected.cursorPosition());
        ForwardUpdate(forwardedTo, &asBox);
        return;
    }
    // Other events, such as focus, keep the field as their object.
    default: ForwardUpdate(forwardedTo, event);
    }
}

}  // namespace

void InstallListFieldFilter() {
    // A second call would get FilterUpdate back as its own forwarding target.
    forwardedTo = QAccessible::installUpdateHandler(FilterUpdate);
}

}  // namespace tunewell
