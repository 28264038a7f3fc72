#pragma once

// A radio button or check box read as the window's option buttons are: by its own caption, in
// the whole box that answers a click, with Qt's actions.
//
// Qt 6.4 names a titled group box as each member's label too, and Orca then spoke the group's
// name as both context and label ("Needles panel. Needles."); and its interface reports only
// the indicator and the caption's text as the button's extents, where the window's buttons
// answer a click anywhere in their box, as classic option buttons do, so a click at the middle
// of the reported box is sure to land. The actions are Qt's, toggle and set focus, and only
// those it lists are done. It can go when Qt no longer makes the group a label of its buttons
// and reports the box that answers, and e2e.screen-reader.tab-round hears each group's name
// once without it.

#include <QAccessibleWidget>

class QAbstractButton;

namespace tunewell {

class AccessibleOptionButton : public QAccessibleWidget {
public:
    // role: QAccessible::RadioButton or QAccessible::CheckBox.
    AccessibleOptionButton(QAbstractButton* button, QAccessible::Role role);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match = QAccessible::AllRelations) const override;
    QRect rect() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QAbstractButton* button() const;
};

}  // namespace tunewell
