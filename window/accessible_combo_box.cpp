#include "window/accessible_combo_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>

namespace tunewell {

namespace {

// The key that opens a closed list, in classic dialogs as in Qt.
QString OpenKey() {
    return QKeySequence(Qt::ALT | Qt::Key_Down).toString(QKeySequence::NativeText);
}

}  // namespace

AccessibleComboBox::AccessibleComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

QComboBox* AccessibleComboBox::box() const {
    return static_cast<QComboBox*>(widget());
}

// The popup list first, then the edit field, as in Qt's.
int AccessibleComboBox::childCount() const {
    return box()->isEditable() ? 2 : 1;
}

QAccessibleInterface* AccessibleComboBox::child(int index) const {
    if (index == 0) return QAccessible::queryAccessibleInterface(box()->view());
    if (index == 1 && box()->isEditable()) return QAccessible::queryAccessibleInterface(box()->lineEdit());
    return nullptr;
}

QAccessibleInterface* AccessibleComboBox::childAt(int x, int y) const {
    const QLineEdit* field = box()->lineEdit();
    if (field && QRect(field->mapToGlobal(QPoint(0, 0)), field->size()).contains(x, y)) return child(1);
    return nullptr;
}

int AccessibleComboBox::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    if (child->object() == box()->view()) return 0;
    if (box()->isEditable() && child->object() == box()->lineEdit()) return 1;
    return -1;
}

// The box is its edit field's focus proxy, so the field never holds the focus itself; it is
// what a reader reads at the focus all the same.
QAccessibleInterface* AccessibleComboBox::focusChild() const {
    return box()->isEditable() ? child(1) : nullptr;
}

// The name is the label's whatever is typed; the text is the value.
QString AccessibleComboBox::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) return box()->currentText();
    if (t == QAccessible::Accelerator) return OpenKey();
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleComboBox::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = box()->view()->isVisible();
    return state;
}

// Its edit field's text, so that a reader takes the box for the text it shows.
void* AccessibleComboBox::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface && box()->lineEdit()) {
        if (QAccessibleInterface* field = QAccessible::queryAccessibleInterface(box()->lineEdit()))
            return field->textInterface();
    }
    return QAccessibleWidget::interface_cast(t);
}

QStringList AccessibleComboBox::actionNames() const {
    return {showMenuAction(), pressAction()};
}

QString AccessibleComboBox::localizedActionDescription(const QString& actionName) const {
    // Qt's own words for it; the program is in English alone and loads no translation.
    if (actionNames().contains(actionName)) return QStringLiteral("Open the combo box selection popup");
    return {};
}

void AccessibleComboBox::doAction(const QString& actionName) {
    if (!actionNames().contains(actionName)) return;
    if (box()->view()->isVisible())
        box()->hidePopup();
    else
        box()->showPopup();
}

QStringList AccessibleComboBox::keyBindingsForAction(const QString& actionName) const {
    if (actionNames().contains(actionName)) return {OpenKey()};
    return {};
}

}  // namespace tunewell
