#pragma once

// A radio button whose group reads once. Qt 6.4 names a titled group box as each member's
// label too, and Orca then spoke the group's name as both context and label ("Needles panel.
// Needles."). It can go when Qt no longer makes the group a label of its buttons, and
// e2e.screen-reader.tab-round hears each group's name once without it.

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
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QRadioButton* button() const;
};

}  // namespace tunewell
