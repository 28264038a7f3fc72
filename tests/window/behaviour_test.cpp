// The window's handlers, driven by real mouse and key events.

#include <QPushButton>
#include <QTimer>

#include <tuple>

#include "rules/jet_rules.h"
#include "user.h"
#include "window_fixture.h"

using namespace tunewell;
using namespace tunewell::testing;

class BehaviourTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ApplyDialogLook(); }
    void init();
    void cleanup() { window.reset(); }

    void startsShowingTheBase();
    void calculateWithNothingChanged();
    void forcedStockConditionForStaintune();
    void pipeEditSelectsStockAndKeepsTheResult();
    void pipeEditsOfEveryKind_data();
    void pipeEditsOfEveryKind();
    void choosingFromTheListKeepsTheCondition();
    void resetRestoresDefaultsAndKeepsTexts();
    void calculateReplacesTypedResult();
    void enterAndEscapePressNeitherButton_data();
    void enterAndEscapePressNeitherButton();
    void keyboardPressesTheFocusedButton();
    void keysOnAFocusedButton_data();
    void keysOnAFocusedButton();
    void tabEntersAGroupAtItsCheckedButton_data();
    void tabEntersAGroupAtItsCheckedButton();
    void keyboardAloneResetsAndReentersAGroup();
    void tooltipExplainsTheResult_data();
    void tooltipExplainsTheResult();
    void closingEndsTheEventLoop_data();
    void closingEndsTheEventLoop();

private:
    QComboBox* pipes() const { return Control<QComboBox>(*window, "cmbPipes"); }
    QComboBox* filter() const { return Control<QComboBox>(*window, "cmbAF"); }
    QAbstractButton* calculate() const { return Control<QAbstractButton>(*window, "cmdCalculate"); }
    QAbstractButton* reset() const { return Control<QAbstractButton>(*window, "cmdReset"); }
    QLineEdit* result() const { return Control<QLineEdit>(*window, "txtJets"); }

    std::unique_ptr<frmCalculator> window;
};

void BehaviourTest::init() {
    FailOnWarnings();
    window = std::make_unique<frmCalculator>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void BehaviourTest::startsShowingTheBase() {
    TUNEWELL_COMPARE_IN(*window, Result(*window), QStringLiteral("120"));
    QCOMPARE(result()->toolTip(), QStringLiteral("Base 120"));
    QCOMPARE(QApplication::focusWidget(), calculate());
}

void BehaviourTest::calculateWithNothingChanged() {
    Click(calculate());
    TUNEWELL_COMPARE_IN(*window, Result(*window), QStringLiteral("120"));
    for (int group = 1; group <= 6; ++group) QCOMPARE(Group(*window, group)->checkedId(), 0);
}

void BehaviourTest::forcedStockConditionForStaintune() {
    QVERIFY(ChooseFromList(pipes(), 8));
    QCOMPARE(pipes()->currentText(), QStringLiteral("Staintune"));
    Click(Option(*window, 1, 3));
    QCOMPARE(Group(*window, 1)->checkedId(), 3);
    Click(calculate());
    TUNEWELL_COMPARE_IN(*window, Result(*window), QStringLiteral("128"));
    QCOMPARE(Group(*window, 1)->checkedId(), 0);
}

void BehaviourTest::pipeEditSelectsStockAndKeepsTheResult() {
    Click(Option(*window, 2, 1));
    Click(calculate());
    TUNEWELL_COMPARE_IN(*window, Result(*window), QStringLiteral("117.5"));
    Click(Option(*window, 1, 3));
    TypeInto(pipes(), QStringLiteral("x"));
    QCOMPARE(Group(*window, 1)->checkedId(), 0);
    TUNEWELL_COMPARE_IN(*window, Result(*window), QStringLiteral("117.5"));
    QCOMPARE(Group(*window, 2)->checkedId(), 1);  // other groups untouched

    // Text typed into the air-filter box selects nothing.
    Click(Option(*window, 1, 2));
    TypeInto(filter(), QStringLiteral("y"));
    QCOMPARE(Group(*window, 1)->checkedId(), 2);
}

void BehaviourTest::pipeEditsOfEveryKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("typing") << QStringLiteral("type");
    QTest::newRow("backspace") << QStringLiteral("backspace");
    QTest::newRow("delete") << QStringLiteral("delete");
    QTest::newRow("pasting") << QStringLiteral("paste");
    QTest::newRow("cutting") << QStringLiteral("cut");
}

void BehaviourTest::pipeEditsOfEveryKind() {
    QFETCH(QString, kind);
    QVERIFY(ChooseFromList(pipes(), 1));  // "TOR": something to delete or cut
    Click(Option(*window, 1, 2));
    QCOMPARE(Group(*window, 1)->checkedId(), 2);

    if (kind == QStringLiteral("type")) {
        TypeInto(pipes(), QStringLiteral("Z"));
    } else if (kind == QStringLiteral("backspace")) {
        pipes()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pipes(), Qt::Key_End);
        QTest::keyClick(pipes(), Qt::Key_Backspace);
    } else if (kind == QStringLiteral("delete")) {
        pipes()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pipes(), Qt::Key_Home);
        QTest::keyClick(pipes(), Qt::Key_Delete);
    } else if (kind == QStringLiteral("paste")) {
        SelectAll(pipes());
        Paste(pipes(), QStringLiteral("Staintune"));
        QCOMPARE(pipes()->currentText(), QStringLiteral("Staintune"));
    } else {
        Cut(pipes());
        QCOMPARE(pipes()->currentText(), QString());
    }
    QCOMPARE(Group(*window, 1)->checkedId(), 0);
}

void BehaviourTest::choosingFromTheListKeepsTheCondition() {
    Click(Option(*window, 1, 3));
    QVERIFY(ChooseFromList(pipes(), 1));
    QCOMPARE(pipes()->currentText(), QStringLiteral("TOR"));
    QCOMPARE(Group(*window, 1)->checkedId(), 3);
    Click(calculate());
    TUNEWELL_COMPARE_IN(*window, Result(*window), QStringLiteral("132"));

    // Text the program sets is no user edit either.
    pipes()->setEditText(QStringLiteral("Stock"));
    Click(Option(*window, 1, 1));
    pipes()->setEditText(QStringLiteral("Bub"));
    QCOMPARE(Group(*window, 1)->checkedId(), 1);
}

void BehaviourTest::resetRestoresDefaultsAndKeepsTexts() {
    QVERIFY(ChooseFromList(filter(), 0));  // "Stock Paper"
    TypeInto(pipes(), QStringLiteral("TOR"));
    Click(Option(*window, 2, 1));
    Click(Option(*window, 1, 1));
    Click(Option(*window, 5, 3));
    Click(Option(*window, 6, 2));
    Click(Control<QAbstractButton>(*window, "chkDrilled"));
    Click(calculate());
    TUNEWELL_COMPARE_IN(*window, Result(*window), QStringLiteral("130"));  // 120 +4 +2 +5 +3 -2.5 -1.5

    Click(reset());
    TUNEWELL_COMPARE_IN(*window, Result(*window), QStringLiteral("120"));
    QCOMPARE(result()->toolTip(), QStringLiteral("Base 120"));
    for (int group = 1; group <= 6; ++group) QCOMPARE(Group(*window, group)->checkedId(), 0);
    QVERIFY(!Control<QAbstractButton>(*window, "chkDrilled")->isChecked());
    QCOMPARE(pipes()->currentText(), QStringLiteral("TOR"));
    QCOMPARE(filter()->currentText(), QStringLiteral("Stock Paper"));

    Click(calculate());
    TUNEWELL_COMPARE_IN(*window, Result(*window), QStringLiteral("124"));
}

void BehaviourTest::calculateReplacesTypedResult() {
    TypeInto(result(), QStringLiteral("999 my guess"));
    TUNEWELL_COMPARE_IN(*window, Result(*window), QStringLiteral("999 my guess"));  // focus by Tab selects the old text
    Click(Option(*window, 3, 2));
    Click(calculate());
    TUNEWELL_COMPARE_IN(*window, Result(*window), QStringLiteral("118"));
}

void BehaviourTest::enterAndEscapePressNeitherButton_data() {
    QTest::addColumn<QString>("control");
    for (const char* name : {"cmbPipes", "cmbAF", "txtJets", "Option2_1", "chkDrilled"}) QTest::newRow(name) << QString::fromLatin1(name);
}

void BehaviourTest::enterAndEscapePressNeitherButton() {
    QFETCH(QString, control);
    Click(Option(*window, 2, 1));  // a Calculate would show 117.5
    Click(Option(*window, 4, 1));  // a Reset would clear this
    QWidget* widget = Control(*window, control.toLatin1().constData());
    widget->setFocus(Qt::TabFocusReason);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(widget, key);
    QTest::keyClick(widget, Qt::Key_Enter, Qt::KeypadModifier);  // the keypad's, as it really arrives
    TUNEWELL_COMPARE_IN(*window, Result(*window), QStringLiteral("120"));
    QCOMPARE(Group(*window, 4)->checkedId(), 1);
}

void BehaviourTest::keyboardPressesTheFocusedButton() {
    Click(Option(*window, 2, 2));
    calculate()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(calculate(), Qt::Key_Space);
    TUNEWELL_COMPARE_IN(*window, Result(*window), QStringLiteral("115"));
    QTest::keyClick(calculate(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), reset());
    QTest::keyClick(reset(), Qt::Key_Space);
    QCOMPARE(Group(*window, 2)->checkedId(), 0);
}

void BehaviourTest::keysOnAFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("presses");
    const std::tuple<const char*, Qt::Key, Qt::KeyboardModifiers, bool> keys[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, true},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
        {"space", Qt::Key_Space, Qt::NoModifier, true},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, false},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false},
    };
    for (const char* button : {"cmdCalculate", "cmdReset"})
        for (const auto& [name, key, modifiers, presses] : keys)
            QTest::addRow("%s on %s", name, button) << QString::fromLatin1(button) << int(key) << int(modifiers) << presses;
}

// Each press runs its handler once: Calculate shows the setup's size, Reset clears the groups.
void BehaviourTest::keysOnAFocusedButton() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, presses);
    Click(Option(*window, 2, 1));  // with the next, a Calculate shows 115.5
    Click(Option(*window, 4, 1));  // a Reset would clear this
    const bool calculates = presses && button == QStringLiteral("cmdCalculate");
    const bool resets = presses && button == QStringLiteral("cmdReset");
    int calculations = 0;
    connect(calculate(), &QAbstractButton::clicked, this, [&] { ++calculations; });
    QWidget* focused = Control(*window, button.toLatin1().constData());
    focused->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    TUNEWELL_COMPARE_IN(*window, Result(*window), calculates ? QStringLiteral("115.5") : QStringLiteral("120"));
    QCOMPARE(calculations, calculates ? 1 : 0);
    QCOMPARE(Group(*window, 4)->checkedId(), resets ? 0 : 1);
    QCOMPARE(QApplication::focusWidget(), focused);
}

namespace {

enum class Before { Reset, PressedOff, PipeEdit, ForcedStock, Nothing };

// The control Tab (or Backtab) starts from to reach group, with every group at its first
// button: the focus chain's neighbour outside the group.
QWidget* NeighbourOf(const QWidget& window, int group, bool backward) {
    if (!backward) return group == 1 ? Control(window, "cmbPipes") : group == 2 ? Control(window, "chkDrilled") : Option(window, group - 1, 0);
    return group == 1 ? Control(window, "txtJets") : group == 6 ? Control(window, "cmdCalculate") : Option(window, group + 1, 0);
}

}  // namespace

Q_DECLARE_METATYPE(Before)

void BehaviourTest::tabEntersAGroupAtItsCheckedButton_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<Before>("before");
    QTest::addColumn<bool>("backward");
    for (int group = 1; group <= 6; ++group) {
        QTest::addRow("group %d, after Reset, Tab", group) << group << Before::Reset << false;
        QTest::addRow("group %d, after Reset, Backtab", group) << group << Before::Reset << true;
        QTest::addRow("group %d, after a press let go elsewhere, Tab", group) << group << Before::PressedOff << false;
        QTest::addRow("group %d, after a press let go elsewhere, Backtab", group) << group << Before::PressedOff << true;
        QTest::addRow("group %d, at start, Backtab", group) << group << Before::Nothing << true;
    }
    QTest::newRow("group 1, after a pipe edit, Tab") << 1 << Before::PipeEdit << false;
    QTest::newRow("group 1, after a forced Stock, Backtab") << 1 << Before::ForcedStock << true;
}

// Each case leaves the focus last in the group on a button that is not the checked one, moves
// it elsewhere with the mouse, then comes back by the keyboard.
void BehaviourTest::tabEntersAGroupAtItsCheckedButton() {
    QFETCH(int, group);
    QFETCH(Before, before);
    QFETCH(bool, backward);
    const int last = static_cast<int>(Group(*window, group)->buttons().size()) - 1;
    QAbstractButton* lastButton = Option(*window, group, last);
    switch (before) {
    case Before::Reset:
        Click(lastButton);
        Click(reset());
        break;
    case Before::PressedOff: {
        // Pressed, then let go off the button: it has the focus but is not checked.
        QTest::mousePress(lastButton, Qt::LeftButton, Qt::NoModifier, QPoint(4, lastButton->height() / 2));
        QTest::mouseRelease(lastButton, Qt::LeftButton, Qt::NoModifier, QPoint(-20, lastButton->height() / 2));
        QCOMPARE(QApplication::focusWidget(), lastButton);
        QTest::mouseClick(result(), Qt::LeftButton);  // and a click elsewhere takes the focus on
        break;
    }
    case Before::PipeEdit:
        Click(lastButton);
        TypeInto(pipes(), QStringLiteral("T"));
        break;
    case Before::ForcedStock:
        Click(lastButton);
        QVERIFY(ChooseFromList(pipes(), 8));  // "Staintune"
        Click(calculate());
        break;
    case Before::Nothing:
        break;
    }
    QCOMPARE(Group(*window, group)->checkedId(), 0);

    NeighbourOf(*window, group, backward)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), backward ? Qt::Key_Backtab : Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Option(*window, group, 0));
    // The arrows still move inside the group, taking the check along.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), Option(*window, group, 1));
    QCOMPARE(Group(*window, group)->checkedId(), 1);
    // And Tab leaves the group at once, whichever button it entered at.
    QTest::keyClick(QApplication::focusWidget(), backward ? Qt::Key_Backtab : Qt::Key_Tab);
    QVERIFY(!Option(*window, group, 0)->parentWidget()->isAncestorOf(QApplication::focusWidget()));
}

// A keyboard user's round: choose in a group, go to Reset, press it with Enter, come back.
void BehaviourTest::keyboardAloneResetsAndReentersAGroup() {
    auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    press(Qt::Key_Tab);  // Calculate -> Reset
    press(Qt::Key_Tab);  // -> pipe box
    press(Qt::Key_Tab);  // -> pipe condition, at "Stock"
    QCOMPARE(QApplication::focusWidget(), Option(*window, 1, 0));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    QCOMPARE(Group(*window, 1)->checkedId(), 2);
    press(Qt::Key_Backtab);  // out of the group to the pipe box
    press(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), reset());
    press(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(Group(*window, 1)->checkedId(), 0);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Option(*window, 1, 0));
}

void BehaviourTest::tooltipExplainsTheResult_data() {
    // Option groups by number: 1 pipe condition, 2 needles, 3 pilot jets, 4 needle shims,
    // 5 elevation, 6 snorkels; -1 leaves the group alone.
    QTest::addColumn<int>("pipeRow");
    QTest::addColumn<int>("filterRow");
    QTest::addColumn<bool>("drilled");
    QTest::addColumn<QList<int>>("options");
    QTest::addColumn<QString>("expected");
    QTest::newRow("worked example") << 1 << 4 << false << QList<int>{2, 1, -1, -1, -1, -1}
        << QStringLiteral("Base 120\nBrand of Pipes: TOR +4\nCondition of Stock/TOR Pipes: 2 Baffles Drilled +4\n"
                          "Type of Air Filtration: K&N Pods +30\nNeedles: TBS \u22122.5\nTotal 155.5");
    QTest::newRow("forced stock") << 8 << 6 << false << QList<int>{3, 2, -1, -1, -1, -1}
        << QStringLiteral("Base 120\nBrand of Pipes: Staintune +8\nType of Air Filtration: None at all +37\n"
                          "Needles: Thruxton \u22125\nTotal 160");
    // Every stage that can add at once: each line under its own title.
    QTest::newRow("fullest setup") << 1 << 0 << true << QList<int>{3, 2, 2, 2, 4, 2}
        << QStringLiteral("Base 120\nBrand of Pipes: TOR +4\nCondition of Stock/TOR Pipes: All Baffles Removed +8\n"
                          "Drilled Bottom of Airbox (Non-Vorne/Tull) +5\nSnorkels: All Removed +3\n"
                          "Needles: Thruxton \u22125\nPilot Jets: 48 \u22122\nNeedle Shims-5mm: Two (2) \u22124\n"
                          "Average Elevation: 4000+ \u22122\nTotal 127");
    QTest::newRow("nothing adds") << 0 << 0 << false << QList<int>{0, 0, 0, 0, 0, 0} << QStringLiteral("Base 120");
}

void BehaviourTest::tooltipExplainsTheResult() {
    QFETCH(int, pipeRow);
    QFETCH(int, filterRow);
    QFETCH(bool, drilled);
    QFETCH(QList<int>, options);
    QFETCH(QString, expected);
    QVERIFY(ChooseFromList(pipes(), pipeRow));
    QVERIFY(ChooseFromList(filter(), filterRow));
    if (drilled) Click(Control<QAbstractButton>(*window, "chkDrilled"));
    for (int group = 1; group <= options.size(); ++group)
        if (options[group - 1] >= 0) Click(Option(*window, group, options[group - 1]));
    Click(calculate());
    // Line by line, so that a failure names the line that differs.
    TUNEWELL_COMPARE_IN(*window, result()->toolTip().split(QLatin1Char('\n')), expected.split(QLatin1Char('\n')));
    // The tooltip's total is the number shown.
    QVERIFY(expected == QStringLiteral("Base 120") || expected.endsWith(QStringLiteral("Total ") + Result(*window)));
}

void BehaviourTest::closingEndsTheEventLoop_data() {
    QTest::addColumn<bool>("beforeTheLoop");
    QTest::newRow("while it runs") << false;
    // A window manager's close can be handled while the window is still being shown, before
    // the program's event loop has started: the program must end all the same.
    QTest::newRow("before it runs") << true;
}

void BehaviourTest::closingEndsTheEventLoop() {
    QFETCH(bool, beforeTheLoop);
    if (beforeTheLoop) window->close();
    else QTimer::singleShot(0, window.get(), [this] { window->close(); });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(guard.isActive());
    QVERIFY(!window->isVisible());
}

QTEST_MAIN(BehaviourTest)
#include "behaviour_test.moc"
