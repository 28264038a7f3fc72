// The window's handlers, driven by real mouse and key events.

#include <QAccessible>
#include <QKeySequence>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <iterator>
#include <tuple>

#include "rules/jet_rules.h"
#include "rules/vocabulary.h"
#include "user.h"
#include "window_fixture.h"

using namespace tunewell;
using namespace tunewell::testing;

class BehaviourTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ApplyDialogLook(); }
    void init() { ShowFreshWindow(window); }
    void cleanup() { window.reset(); }

    void startsShowingTheBase();
    void calculateWithNothingChanged();
    void forcedStockCondition_data();
    void forcedStockCondition();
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
    void aLongTextIsCutInTheBreakdown();
    void arrowsCycleThroughAGroup_data();
    void arrowsCycleThroughAGroup();
    void aClickAnywhereInABoxAndOnlyThere_data();
    void aClickAnywhereInABoxAndOnlyThere();
    void closingEndsTheEventLoop_data();
    void closingEndsTheEventLoop();

private:
    QComboBox* pipes() const { return Control<QComboBox>(*window, "cmbPipes"); }
    QComboBox* filter() const { return Control<QComboBox>(*window, "cmbAF"); }
    QAbstractButton* calculate() const { return Control<QAbstractButton>(*window, "cmdCalculate"); }
    QAbstractButton* reset() const { return Control<QAbstractButton>(*window, "cmdReset"); }
    QLineEdit* result() const { return Control<QLineEdit>(*window, "txtJets"); }
    QString description() const {
        return QAccessible::queryAccessibleInterface(result())->text(QAccessible::Description);
    }

    std::unique_ptr<frmCalculator> window;
};

void BehaviourTest::startsShowingTheBase() {
    TUNEWELL_COMPARE_IN(*window, Result(*window), QStringLiteral("120"));
    QCOMPARE(result()->toolTip(), QStringLiteral("Base 120."));
    QCOMPARE(QApplication::focusWidget(), calculate());
}

void BehaviourTest::calculateWithNothingChanged() {
    Click(calculate());
    TUNEWELL_COMPARE_IN(*window, Result(*window), QStringLiteral("120"));
    for (int group = 1; group <= 6; ++group) QCOMPARE(Group(*window, group)->checkedId(), 0);
}

void BehaviourTest::forcedStockCondition_data() {
    QTest::addColumn<int>("pipeRow");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("conditionFirst");
    QTest::addColumn<QString>("size");
    for (const auto& [row, name, size] : {std::tuple{8, "Staintune", "128"}, std::tuple{9, "Thunderbike", "130"}}) {
        QTest::addRow("%s chosen, then a condition", name) << row << false << false << QString::fromLatin1(size);
        QTest::addRow("a condition, then %s chosen", name) << row << false << true << QString::fromLatin1(size);
        QTest::addRow("%s typed, then a condition", name) << row << true << false << QString::fromLatin1(size);
    }
}

// Whichever comes first, the pipes or the condition, Calculate sets the condition to Stock.
void BehaviourTest::forcedStockCondition() {
    QFETCH(int, pipeRow);
    QFETCH(bool, typed);
    QFETCH(bool, conditionFirst);
    QFETCH(QString, size);
    const auto choosePipes = [&] {
        if (typed)
            TypeInto(pipes(), QString::fromUtf8(kPipeBrands[static_cast<std::size_t>(pipeRow)].text));
        else
            QVERIFY(ChooseFromList(pipes(), pipeRow));
    };
    if (!conditionFirst) choosePipes();
    Click(Option(*window, 1, 3));
    if (conditionFirst) choosePipes();
    QCOMPARE(Group(*window, 1)->checkedId(), 3);
    Click(calculate());
    TUNEWELL_COMPARE_IN(*window, Result(*window), size);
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

namespace {

// Each way a user edits the pipe box's text by hand, from "TOR", and the text it leaves.
struct PipeEdit {
    const char* name;
    void (*edit)(QComboBox* box);
    const char* text;
};
const PipeEdit kPipeEdits[] = {
    {"typing", [](QComboBox* box) { TypeInto(box, QStringLiteral("Z")); }, "Z"},
    {"backspace",
     [](QComboBox* box) {
         box->setFocus(Qt::TabFocusReason);
         QTest::keyClick(box, Qt::Key_End);
         QTest::keyClick(box, Qt::Key_Backspace);
     },
     "TO"},
    {"delete",
     [](QComboBox* box) {
         box->setFocus(Qt::TabFocusReason);
         QTest::keyClick(box, Qt::Key_Home);
         QTest::keyClick(box, Qt::Key_Delete);
     },
     "OR"},
    {"pasting",
     [](QComboBox* box) {
         SelectAll(box);
         Paste(box, QStringLiteral("Staintune"));
     },
     "Staintune"},
    {"cutting", [](QComboBox* box) { Cut(box); }, ""},
};

}  // namespace

void BehaviourTest::pipeEditsOfEveryKind_data() {
    QTest::addColumn<int>("edit");
    for (int index = 0; index < static_cast<int>(std::size(kPipeEdits)); ++index)
        QTest::newRow(kPipeEdits[index].name) << index;
}

void BehaviourTest::pipeEditsOfEveryKind() {
    QFETCH(int, edit);
    const PipeEdit& pipeEdit = kPipeEdits[edit];
    QVERIFY(ChooseFromList(pipes(), 1));  // "TOR": something to delete or cut
    Click(Option(*window, 1, 2));
    QCOMPARE(Group(*window, 1)->checkedId(), 2);

    pipeEdit.edit(pipes());
    QCOMPARE(pipes()->currentText(), QString::fromUtf8(pipeEdit.text));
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
    QCOMPARE(result()->toolTip(), QStringLiteral("Base 120."));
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
    for (const char* name : {"cmbPipes", "cmbAF", "txtJets", "Option2_1", "chkDrilled"})
        QTest::newRow(name) << QString::fromLatin1(name);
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
            QTest::addRow("%s on %s", name, button)
                << QString::fromLatin1(button) << int(key) << int(modifiers) << presses;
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
    if (!backward)
        return group == 1   ? Control(window, "cmbPipes")
               : group == 2 ? Control(window, "chkDrilled")
                            : Option(window, group - 1, 0);
    return group == 1   ? Control(window, "txtJets")
           : group == 6 ? Control(window, "cmdCalculate")
                        : Option(window, group + 1, 0);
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
        QTest::addRow("group %d, after a press let go elsewhere, Backtab", group)
            << group << Before::PressedOff << true;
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
    case Before::Nothing: break;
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
    // The texts are chosen from the list where they are list entries and typed where not; an
    // empty one is left alone. Option groups by number: 1 pipe condition, 2 needles, 3 pilot
    // jets, 4 needle shims, 5 elevation, 6 snorkels; -1 leaves the group alone.
    QTest::addColumn<QString>("pipeText");
    QTest::addColumn<QString>("filterText");
    QTest::addColumn<bool>("drilled");
    QTest::addColumn<QList<int>>("options");
    QTest::addColumn<QString>("expected");
    QTest::newRow("worked example")
        << QStringLiteral("TOR") << QStringLiteral("K&N Pods") << false << QList<int>{2, 1, -1, -1, -1, -1}
        << QStringLiteral(
               "Base 120.\nBrand of Pipes: TOR +4.\nCondition of Stock/TOR Pipes: 2 Baffles Drilled +4.\n"
               "Type of Air Filtration: K&N Pods +30.\nNeedles: TBS \u22122.5.\nTotal 155.5.");
    QTest::newRow("forced stock")
        << QStringLiteral("Staintune") << QStringLiteral("None at all") << false << QList<int>{3, 2, -1, -1, -1, -1}
        << QStringLiteral(
               "Base 120.\nBrand of Pipes: Staintune +8.\nType of Air Filtration: None at all +37.\n"
               "Needles: Thruxton \u22125.\nTotal 160.");
    // Every stage that can add at once: each line under its own title.
    QTest::newRow("fullest setup")
        << QStringLiteral("TOR") << QStringLiteral("Stock Paper") << true << QList<int>{3, 2, 2, 2, 4, 2}
        << QStringLiteral(
               "Base 120.\nBrand of Pipes: TOR +4.\nCondition of Stock/TOR Pipes: All Baffles Removed +8.\n"
               "Drilled Bottom of Airbox (Non-Vorne/Tull) +5.\nSnorkels: All Removed +3.\n"
               "Needles: Thruxton \u22125.\nPilot Jets: 48 \u22122.\nNeedle Shims-5mm: Two (2) \u22124.\n"
               "Average Elevation: 4000+ \u22122.\nTotal 127.");
    QTest::newRow("nothing adds") << QStringLiteral("Stock") << QStringLiteral("Stock Paper") << false
                                  << QList<int>{0, 0, 0, 0, 0, 0} << QStringLiteral("Base 120.");

    // What the rules left out is said where its step would stand.
    const QString noPipes =
        QStringLiteral("Brand of Pipes: none chosen, adds nothing; not counted: Condition of Stock/TOR Pipes.");
    const QString noFilter = QStringLiteral(
        "Type of Air Filtration: none chosen, adds nothing; not counted: "
        "Drilled Bottom of Airbox (Non-Vorne/Tull), Snorkels.");
    // The lists' empty start, with every dependent choice at the one that adds most.
    QTest::newRow("nothing chosen")
        << QString() << QString() << true << QList<int>{3, -1, -1, -1, -1, 2}
        << QStringList{QStringLiteral("Base 120."), noPipes, noFilter, QStringLiteral("Total 120.")}.join(
               QLatin1Char('\n'));
    QTest::newRow("a name not in the pipe list")
        << QStringLiteral("Vance") << QStringLiteral("K&N Pods") << false << QList<int>{3, 1, -1, -1, -1, -1}
        << QStringLiteral(
               "Base 120.\nBrand of Pipes: \u201cVance\u201d is not in the list and adds nothing; "
               "not counted: Condition of Stock/TOR Pipes.\nType of Air Filtration: K&N Pods +30.\n"
               "Needles: TBS \u22122.5.\nTotal 147.5.");
    QTest::newRow("a one-letter name")
        << QStringLiteral("T") << QStringLiteral("Stock Paper") << false << QList<int>{-1, -1, -1, -1, -1, -1}
        << QStringLiteral(
               "Base 120.\nBrand of Pipes: \u201cT\u201d is not in the list and adds nothing; "
               "not counted: Condition of Stock/TOR Pipes.\nTotal 120.");
    QTest::newRow("a near miss of a filter")
        << QStringLiteral("TOR") << QStringLiteral("stock paper") << true << QList<int>{1, -1, -1, -1, 1, 1}
        << QStringLiteral(
               "Base 120.\nBrand of Pipes: TOR +4.\nCondition of Stock/TOR Pipes: 1 Baffle Drilled +2.\n"
               "Type of Air Filtration: \u201cstock paper\u201d is not in the list and adds nothing; "
               "not counted: Drilled Bottom of Airbox (Non-Vorne/Tull), Snorkels.\n"
               "Average Elevation: 1000-2000 \u22120.5.\n"
               "Total 125.5.");
    QTest::newRow("only the filter chosen")
        << QString() << QStringLiteral("None at all") << false << QList<int>{-1, -1, -1, -1, -1, -1}
        << QStringList{QStringLiteral("Base 120."), noPipes, QStringLiteral("Type of Air Filtration: None at all +37."),
                       QStringLiteral("Total 157.")}
               .join(QLatin1Char('\n'));
}

void BehaviourTest::tooltipExplainsTheResult() {
    QFETCH(QString, pipeText);
    QFETCH(QString, filterText);
    QFETCH(bool, drilled);
    QFETCH(QList<int>, options);
    QFETCH(QString, expected);
    for (const auto& [box, text] : {std::pair{pipes(), pipeText}, std::pair{filter(), filterText}}) {
        if (text.isEmpty()) continue;
        if (const int row = box->findText(text); row >= 0)
            QVERIFY(ChooseFromList(box, row));
        else
            TypeInto(box, text);
    }
    if (drilled) Click(Control<QAbstractButton>(*window, "chkDrilled"));
    for (int group = 1; group <= options.size(); ++group)
        if (options[group - 1] >= 0) Click(Option(*window, group, options[group - 1]));
    Click(calculate());
    // Line by line, so that a failure names the line that differs.
    TUNEWELL_COMPARE_IN(*window, result()->toolTip().split(QLatin1Char('\n')), expected.split(QLatin1Char('\n')));
    // The tooltip's total is the number shown.
    QVERIFY(expected == QStringLiteral("Base 120.") ||
            expected.endsWith(QStringLiteral("Total ") + Result(*window) + QLatin1Char('.')));
    QCOMPARE(description(), expected);  // what a screen reader says of the result
}

// A pasted page is named by its start, not spelt out in full across the screen.
void BehaviourTest::aLongTextIsCutInTheBreakdown() {
    Paste(pipes(), QString(2000, QLatin1Char('x')));
    Click(calculate());
    const QString line = result()->toolTip().section(QLatin1Char('\n'), 1, 1);
    QVERIFY2(line.startsWith(QStringLiteral("Brand of Pipes: \u201cxxxxxxxxxx")), qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("x\u2026\u201d is not in the list")), qPrintable(line));
    QVERIFY2(line.size() < 200, qPrintable(line));
    TUNEWELL_COMPARE_IN(*window, Result(*window), QStringLiteral("120"));
}

void BehaviourTest::arrowsCycleThroughAGroup_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("step");
    const std::pair<Qt::Key, int> keys[] = {
        {Qt::Key_Down, 1}, {Qt::Key_Right, 1}, {Qt::Key_Up, -1}, {Qt::Key_Left, -1}};
    for (const auto& [key, step] : keys) QTest::newRow(qPrintable(QKeySequence(key).toString())) << int(key) << step;
}

// In every group, a whole round of one key from the first choice, past the group's end and
// back to it: each press checks the choice it lands on, and the focus stays in the group until
// Tab leaves it. (One window for all the groups: under Wine each new window costs seconds.)
void BehaviourTest::arrowsCycleThroughAGroup() {
    QFETCH(int, key);
    QFETCH(int, step);
    for (int group = 1; group <= 6; ++group) {
        const int count = static_cast<int>(ChoicesOfGroup(group).size());
        QAbstractButton* first = Option(*window, group, 0);
        first->setFocus(Qt::TabFocusReason);
        int at = 0;
        for (int press = 1; press <= count; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            at = ((at + step) % count + count) % count;
            const QByteArray where = QStringLiteral("Option%1, press %2").arg(group).arg(press).toLatin1();
            QVERIFY2(QApplication::focusWidget() == Option(*window, group, at), where.constData());
            QVERIFY2(Group(*window, group)->checkedId() == at, where.constData());
            for (int other = 1; other <= 6; ++other)
                if (other != group) QVERIFY2(Group(*window, other)->checkedId() == 0, where.constData());
        }
        QCOMPARE(at, 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(!first->parentWidget()->isAncestorOf(QApplication::focusWidget()));
        // Shift and Ctrl change nothing: the keypad's arrows, or a key held by mistake, move alike.
        first->setFocus(Qt::TabFocusReason);
        QTest::keyClick(first, Qt::Key(key), Qt::ShiftModifier | Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), Option(*window, group, step > 0 ? 1 : count - 1));
        QCOMPARE(Group(*window, group)->checkedId(), step > 0 ? 1 : count - 1);
        Group(*window, group)->button(0)->setChecked(true);  // as it was, for the groups after it
    }
}

void BehaviourTest::aClickAnywhereInABoxAndOnlyThere_data() {
    QTest::addColumn<QString>("buttons");  // the check box, or a group's buttons
    QTest::newRow("chkDrilled") << QStringLiteral("chkDrilled");
    for (int group = 1; group <= 6; ++group) QTest::addRow("Option%d", group) << QStringLiteral("Option%1").arg(group);
}

// A click at each corner, at the middle of each edge and at the centre of each box, sent to the
// window so that Qt finds the control under the pointer, lands on the box's button; one a
// pixel past each edge lands on whatever is there, and on no button where there is none.
// Where two boxes of the form meet, the later one is on top and takes the click.
void BehaviourTest::aClickAnywhereInABoxAndOnlyThere() {
    QFETCH(QString, buttons);
    QList<QAbstractButton*> targets;
    if (buttons == QStringLiteral("chkDrilled"))
        targets << Control<QAbstractButton>(*window, "chkDrilled");
    else
        targets = Control<QButtonGroup>(*window, buttons.toLatin1().constData())->buttons();
    const QList<QAbstractButton*> all = window->findChildren<QAbstractButton*>();
    const auto boxOf = [&](const QAbstractButton* b) { return QRect(b->mapTo(window.get(), QPoint(0, 0)), b->size()); };
    const auto ownerAt = [&](QPoint p) {
        QAbstractButton* owner = nullptr;
        for (QAbstractButton* b : all)
            if (b->isCheckable() && boxOf(b).contains(p)) owner = b;  // later in the form is on top
        return owner;
    };
    const auto states = [&] {
        QList<bool> checked;
        for (const QAbstractButton* b : all) checked << b->isChecked();
        return checked;
    };

    for (const QAbstractButton* target : targets) {
        const QRect box = boxOf(target);
        QList<QPoint> inside{box.center()}, outside;
        for (const int x : {box.left(), box.center().x(), box.right()})
            for (const int y : {box.top(), box.center().y(), box.bottom()}) inside << QPoint(x, y);
        outside << QPoint(box.left() - 1, box.center().y()) << QPoint(box.right() + 1, box.center().y())
                << QPoint(box.center().x(), box.top() - 1) << QPoint(box.center().x(), box.bottom() + 1);

        for (const QPoint& p : inside + outside) {
            QAbstractButton* owner = ownerAt(p);
            const QString where = QStringLiteral("a click at %1,%2 (%3's box %4,%5 %6x%7)")
                                      .arg(p.x())
                                      .arg(p.y())
                                      .arg(target->objectName())
                                      .arg(box.x())
                                      .arg(box.y())
                                      .arg(box.width())
                                      .arg(box.height());
            if (inside.contains(p)) QVERIFY2(owner, qPrintable(where + QStringLiteral(" is in no box")));
            if (owner && owner->group()) {  // make the click's effect visible: another choice first
                const int id = owner->group()->id(owner);
                owner->group()->button(id == 0 ? 1 : 0)->setChecked(true);
            }
            const QList<bool> before = states();
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
            if (!owner) {
                QVERIFY2(states() == before, qPrintable(where + QStringLiteral(" changed a choice")));
                continue;
            }
            const bool landed = owner->group() ? owner->isChecked() : owner->isChecked() != before[all.indexOf(owner)];
            QVERIFY2(landed, qPrintable(where + QStringLiteral(" missed ") + owner->objectName()));
            for (qsizetype i = 0; i < all.size(); ++i)  // and no other group or box changed
                if (all[i] != owner && (!owner->group() || all[i]->group() != owner->group()))
                    QVERIFY2(all[i]->isChecked() == before[i],
                             qPrintable(where + QStringLiteral(" changed ") + all[i]->objectName()));
        }
    }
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
    if (beforeTheLoop)
        window->close();
    else
        QTimer::singleShot(0, window.get(), [this] { window->close(); });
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
