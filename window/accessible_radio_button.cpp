/*
 * Answers accessibility queries about a radio button by correcting the base class's results. Name,
 * state and extents come from the widget at the time of the call. state() and relations() start
 * from the base result and amend it, while doAction() first asks actionNames() whether the request
 * is on offer.
 */
#include "window/accessible_radio_button.h"

#include <QGroupBox>
#include <QRadioButton>

namespace tunewell {

namespace {

// After a removal the next character sits at the same index, so searching from at + 1 skips it:
// "&&&x" ends as "&x".
QString StripMnemonic(QString text) {
    for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0 && at < text.size();
         at = text.indexOf(QLatin1Char('&'), at + 1))
        text.remove(at, 1);  // "&&" keeps its second ampersand
    return text;
}

}  // namespace

AccessibleRadioButton::AccessibleRadioButton(QRadioButton* button)
    : QAccessibleWidget(button, QAccessible::RadioButton) {}

QRadioButton* AccessibleRadioButton::button() const {
    return static_cast<QRadioButton*>(widget());
}

// Its own caption: QAccessibleWidget would fall back to the group's title.
QString AccessibleRadioButton::text(QAccessible::Text t) const {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return StripMnemonic(button()->text());
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleRadioButton::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = button()->isChecked();
    return state;
}

QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> AccessibleRadioButton::relations(
    QAccessible::Relation match) const {
    auto all = QAccessibleWidget::relations(match);
    const QWidget* group = widget()->parentWidget();
    // Object and type must both match, so relations to other labels remain.
    all.removeIf([group](const std::pair<QAccessibleInterface*, QAccessible::Relation>& relation) {
        return relation.second == QAccessible::Label && relation.first && relation.first->object() == group &&
               qobject_cast<const QGroupBox*>(group);
    });
    return all;
}

QRect AccessibleRadioButton::rect() const {
    if (!widget()->isVisible()) return {};
    // Screen coordinates, as the accessibility interface expects, not the parent's.
    return {widget()->mapToGlobal(QPoint(0, 0)), widget()->size()};
}

QStringList AccessibleRadioButton::actionNames() const {
    if (!widget()->isEnabled()) return {};
    return QStringList{toggleAction()} + QAccessibleWidget::actionNames();
}

void AccessibleRadioButton::doAction(const QString& actionName) {
    // A disabled button lists no actions, so any request for one ends here.
    if (!actionNames().contains(actionName)) return;
    if (actionName == toggleAction())
        button()->click();  // as a click does: checked, and the window hears of it
    else
        QAccessibleWidget::doAction(actionName);
}

}  // namespace tunewell
