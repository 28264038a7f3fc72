#pragma once

// Lookups of the window's controls by their names, shared by the window tests.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "window/dialog_look.h"
#include "window/frmcalculator.h"

namespace tunewell::testing {

template <class T = QWidget>
T* Control(const QWidget& window, const char* name) {
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    if (!control) qFatal("no control named %s", name);
    return control;
}

inline QButtonGroup* Group(const QWidget& window, int number) {
    return Control<QButtonGroup>(window, QStringLiteral("Option%1").arg(number).toLatin1().constData());
}

inline QAbstractButton* Option(const QWidget& window, int group, int index) {
    return Group(window, group)->button(index);
}

inline QString Result(const QWidget& window) {
    return Control<QLineEdit>(window, "txtJets")->text();
}

}  // namespace tunewell::testing
