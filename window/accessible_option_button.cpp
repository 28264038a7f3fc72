/*
 * Adapts the base accessibility answers for a checkable button, keeping them wherever they serve.
 * Caption, checked state and box are read from the live widget when asked for, so no copy here can
 * go stale. Actions hang on actionNames(), whose list decides what doAction() carries out.
 */
#include "window/accessible_option_button.h"

#include <QAbstractButton>
#include <QGroupBox>

namespace tunewell {

namespace {

// Drops a marker and resumes one past it: "A&&B" loses the ampersand at 1, the search goes on from
// 2, and "A&B" remains.
QString StripMnemonic(QString text) {
    for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0 && at < text.size();
         at = text.indexOf(QLatin1Char('&'), at + 1))
        text.remove(at, 1);  // "&&" keeps its second ampersand
    return text;
}

}  // namespace

AccessibleOptionButton::AccessibleOptionButton(QAbstractButton* button, QAccessible::Role role)
    : QAccessibleWidget(button, role) {}

QAbstractButton* AccessibleOptionButton::button() const {
    return static_cast<QAbstractButton*>(widget());
}

// Its own caption: QAccessibleWidget would fall back to the group's title.
QString AccessibleOptionButton::text(QAccessible::Text t) const {
    // An accessible name set on the widget wins over the caption.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return StripMnemonic(button()->text());
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleOptionButton::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = button()->isChecked();
    return state;
}

QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> AccessibleOptionButton::relations(
    QAccessible::Relation match) const {
    auto all = QAccessibleWidget::relations(match);
    const QWidget* group = widget()->parentWidget();
    // Drops the Label relation only where it points to a parent that is a QGroupBox; labels from
    // other objects stay.
    all.removeIf([group](const std::pair<QAccessibleInterface*, QAccessible::Relation>& relation) {
        return relation.second == QAccessible::Label && relation.first && relation.first->object() == group &&
               qobject_cast<const QGroupBox*>(group);
    });
    return all;
}

QRect AccessibleOptionButton::rect() const {
    if (!widget()->isVisible()) return {};
    return {widget()->mapToGlobal(QPoint(0, 0)), widget()->size()};
}

QStringList AccessibleOptionButton::actionNames() const {
    // The empty list also stops doAction(), so a disabled button can't be toggled from here.
    if (!widget()->isEnabled()) return {};
    return QStringList{toggleAction()} + QAccessibleWidget::actionNames();
}

void AccessibleOptionButton::doAction(const QString& actionName) {
    if (!actionNames().contains(actionName)) return;
    if (actionName == toggleAction())
        button()->click();  // as a click does: checked, and the window hears of it
    else
        QAccessibleWidget::doAction(actionName);
}

}  // namespace tunewell
