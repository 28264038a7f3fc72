#pragma once

// An editable list read by its label. Qt 6.4's own interface names a combo box by its text on
// Linux once any is typed ("Foam" in place of "Type of Air Filtration"), so where-am-I and flat
// review lost the label; and it advertises "Down" as the key that opens the list, where Down
// on a closed list changes its value and Alt+Down opens it. Otherwise this is Qt's: the popup
// list and the edit field as children, the text as value, open and press to show the list.
// It can go when Qt's interface names the box by its label and e2e.screen-reader.tab-round
// passes without it.

#include <QAccessibleWidget>

class QComboBox;

namespace tunewell {

class AccessibleComboBox : public QAccessibleWidget {
public:
    explicit AccessibleComboBox(QComboBox* box);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& actionName) const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QComboBox* box() const;
};

}  // namespace tunewell
