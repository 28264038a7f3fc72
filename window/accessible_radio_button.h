#pragma once

// A radio button whose group reads once. Qt 6.4 names a titled group box as each member's
// label too, and Orca then spoke the group's name as both context and label ("Needles panel.
// Needles."). It can go when Qt no longer makes the group a label of its buttons, and
// e2e.screen-reader.tab-round hears each group's name once without it.
//
// Its extents are the button's whole box, which answers a click as a classic option button
// does (Qt 6.4's interface reported only the ring and caption); its actions are Qt's, toggle
// and set focus, and only those it lists are done.

#include <QAccessibleWidget>

class QRadioButton;

namespace tunewell {

class AccessibleRadioButton : public QAccessibleWidget {
public:
    explicit AccessibleRadioButton(QRadioButton* button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match = QAccessible::AllRelations) const override;
    QRect rect() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QRadioButton* button() const;
};

}  // namespace tunewell
