#pragma once

// What the window tests share: a fresh window for each test function, and lookups of its
// controls by their names.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <span>
#include <sstream>

#include "rules/jet_rules.h"
#include "rules/vocabulary.h"
#include "tests/rules/print.h"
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

// The vocabulary's choices of the form's option group number (1 to 6: Option1 ... Option6).
inline std::span<const Choice> ChoicesOfGroup(int number) {
    const std::span<const Choice> groups[] = {ChoicesOf<PipeCondition>(), ChoicesOf<Needles>(),
                                              ChoicesOf<PilotJets>(),     ChoicesOf<NeedleShims>(),
                                              ChoicesOf<Elevation>(),     ChoicesOf<Snorkels>()};
    return groups[number - 1];
}

inline QAbstractButton* Option(const QWidget& window, int group, int index) {
    return Group(window, group)->button(index);
}

inline QString Result(const QWidget& window) {
    return Control<QLineEdit>(window, "txtJets")->text();
}

// The setup the window's controls hold, read as the Calculate handler reads them: the combo
// boxes' texts, the check box and the checked option of each group (255 where none is).
inline JetSetup SetupShown(const QWidget& window) {
    const auto index = [&](int group) {
        const int id = Group(window, group)->checkedId();
        return static_cast<std::uint8_t>(id < 0 ? 255 : id);
    };
    JetSetup setup;
    setup.pipes = Control<QComboBox>(window, "cmbPipes")->currentText().toStdString();
    setup.airFilter = Control<QComboBox>(window, "cmbAF")->currentText().toStdString();
    setup.airboxDrilled = Control<QCheckBox>(window, "chkDrilled")->isChecked();
    setup.pipeCondition = static_cast<PipeCondition>(index(1));
    setup.needles = static_cast<Needles>(index(2));
    setup.pilotJets = static_cast<PilotJets>(index(3));
    setup.needleShims = static_cast<NeedleShims>(index(4));
    setup.elevation = static_cast<Elevation>(index(5));
    setup.snorkels = static_cast<Snorkels>(index(6));
    return setup;
}

// A setup as a failure message shows it: as the rules tests print it.
inline QString Describe(const JetSetup& setup) {
    std::ostringstream text;
    PrintTo(setup, &text);
    return QString::fromStdString(text.str());
}

// QCOMPARE that, when it fails, also says which setup the window held.
#define TUNEWELL_COMPARE_IN(window, actual, expected)                                              \
    do {                                                                                           \
        if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__)) {          \
            qInfo("the window's setup: %s",                                                        \
                  qPrintable(tunewell::testing::Describe(tunewell::testing::SetupShown(window)))); \
            return;                                                                                \
        }                                                                                          \
    } while (false)

// Makes any Qt warning a failure of the running test function; call it from init(), since
// Qt Test forgets the request after each function. The offscreen platform's notes that a
// popup asked for what only a real display does (raising it, grabbing the keyboard) are no
// fault of the window and are dropped instead.
inline void FailOnWarnings() {
    static QtMessageHandler qtTest = nullptr;
    static const QtMessageHandler dropping = [](QtMsgType type, const QMessageLogContext& context,
                                                const QString& text) {
        if (type == QtWarningMsg && (text == QLatin1String("This plugin does not support raise()") ||
                                     text == QLatin1String("This plugin does not support grabbing the keyboard")))
            return;
        qtTest(type, context, text);
    };
    if (const QtMessageHandler current = qInstallMessageHandler(dropping); current != dropping) qtTest = current;
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

// Each test function's window, from init(): new, shown and drawn, with any Qt warning a
// failure of the function. A failed wait skips the function, as Qt Test does after init().
inline void ShowFreshWindow(std::unique_ptr<frmCalculator>& window) {
    FailOnWarnings();
    window = std::make_unique<frmCalculator>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

}  // namespace tunewell::testing
