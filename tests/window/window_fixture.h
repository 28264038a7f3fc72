#pragma once

// Lookups of the window's controls by their names, shared by the window tests.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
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

// Makes any Qt warning a failure of the running test function; call it from init(), since
// Qt Test forgets the request after each function. The offscreen platform's notes that a
// popup asked for what only a real display does (raising it, grabbing the keyboard) are no
// fault of the window and are dropped instead.
inline void FailOnWarnings() {
    static QtMessageHandler qtTest = nullptr;
    static const QtMessageHandler dropping = [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg && (text == QLatin1String("This plugin does not support raise()") ||
                                     text == QLatin1String("This plugin does not support grabbing the keyboard")))
            return;
        qtTest(type, context, text);
    };
    if (const QtMessageHandler current = qInstallMessageHandler(dropping); current != dropping) qtTest = current;
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

}  // namespace tunewell::testing
