/*
 * Decides which accessibility interface Qt hands a screen reader for a widget, and hooks that
 * decision into Qt. InstallAccessibility registers CalculatorFactory, which passes each object to
 * AccessibleFor with the calculator window's class. AccessibleFor returns a new interface for the
 * first test the object meets.
 */
#include "window/accessible_factory.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "window/accessible_combo_box.h"
#include "window/accessible_line_edit.h"
#include "window/accessible_option_button.h"
#include "window/accessible_popup_list.h"
#include "window/announcer.h"
#include "window/focus_selection_filter.h"
#include "window/frmcalculator.h"
#include "window/list_field_filter.h"
#include "window/popup_choice_filter.h"

namespace tunewell {

namespace {

// Ignores the class name Qt passes, since the object itself decides.
QAccessibleInterface* CalculatorFactory(const QString&, QObject* object) {
    return AccessibleFor(frmCalculator::staticMetaObject, object);
}

}  // namespace

QAccessibleInterface* AccessibleFor(const QMetaObject& windowClass, QObject* object) {
    // Qt may ask about any QObject; this check makes the cast below valid.
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // Matches the exact class: a subclass of the window falls through to the tests below.
    if (object->metaObject() == &windowClass) return new QAccessibleWidget(widget, QAccessible::Window);
    if (auto* edit = qobject_cast<QLineEdit*>(object)) return new AccessibleLineEdit(edit);
    if (auto* box = qobject_cast<QComboBox*>(object)) return new AccessibleComboBox(box);
    // The cast is unchecked, so ListBoxOfPopup must accept item views alone.
    if (ListBoxOfPopup(object)) return new AccessiblePopupList(static_cast<QAbstractItemView*>(object));
    if (auto* button = qobject_cast<QRadioButton*>(object))
        return new AccessibleOptionButton(button, QAccessible::RadioButton);
    if (auto* box = qobject_cast<QCheckBox*>(object)) return new AccessibleOptionButton(box, QAccessible::CheckBox);
    if (qobject_cast<Announcer*>(object)) return new QAccessibleWidget(widget, QAccessible::Notification);
    // The message text is known by its parent; without a parent the cast gives null and the test
    // fails.
    if (auto* announcer = qobject_cast<Announcer*>(widget->parentWidget());
        announcer && announcer->messageText() == widget)
        return new QAccessibleWidget(widget, QAccessible::StaticText);
    return nullptr;
}

void InstallAccessibility() {
    // Once: installed again, a filter would stand in front of itself, or take the place of a
    // handler installed after it.
    static const bool installed = [] {
        QAccessible::installFactory(CalculatorFactory);
        InstallListFieldFilter();
        // Goes in front of the update handler then in place, so moving this call can change the
        // handlers' order.
        InstallFocusSelectionFilter();
        InstallPopupChoiceFilter();
        InstallPopupFocusFilter();
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace tunewell
