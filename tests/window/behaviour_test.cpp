// The window's handlers, driven by real mouse and key events.

#include <QPushButton>
#include <QTimer>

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
