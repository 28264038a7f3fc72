// Thousands of random user actions on the real widgets, checking after each what must
// always hold. A failure names its seed and step; TUNEWELL_SEED=N replays one seed.

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <random>

#include "form/calculator_form.h"
#include "rules/jet_rules.h"
#include "rules/vocabulary.h"
#include "user.h"
#include "window_fixture.h"

using namespace tunewell;
using namespace tunewell::testing;

namespace {

// Each data row runs this many steps, so the four default seeds make 6000 actions in all.
constexpr int kActionsPerSeed = 1500;

// Typed key by key, so ASCII only; pasting also brings other scripts.
const QString kTypedPieces[] = {
    QStringLiteral("Stock"),       QStringLiteral("TOR"),   QStringLiteral("Staintune"),   QStringLiteral("K&N Pods"),
    QStringLiteral("None at all"), QStringLiteral("stock"), QStringLiteral(" "),           QStringLiteral("x"),
    QStringLiteral("1"),           QStringLiteral("."),     QStringLiteral("Thunderbike"),
};
// The third piece ends in a character outside the basic plane, which a QString holds as two code
// units; the last puts U+0000 in front of "Bub".
const QString kPastedPieces[] = {
    QStringLiteral("Staintune"),   QStringLiteral("TOR"),   QStringLiteral("\u00e9\u00df \u4e2d\U0001F3CD"),
    QStringLiteral("Stock Paper"), QStringLiteral("117,5"), QString(QChar(0)) + QStringLiteral("Bub"),
};

// The texts in row order, so that comparing two lists also shows a moved, doubled or missing
// entry.
QStringList ItemsOf(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

}  // namespace

class RandomUseTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { FailOnWarnings(); }
    void randomUse_data();
    void randomUse();

private:
    // What the controls show, read independently of the window's own reading.
    JetSetup shownSetup() const;
    // Returns an empty string when all holds, otherwise what broke. It reports by value because a
    // QVERIFY in here would leave only this helper, not the test function.
    QString check(const char* action) const;

    // Owns the window of the current row. The pointers in groups belong to that window, so they
    // must be looked up again whenever it is replaced.
    std::unique_ptr<frmCalculator> window;
    // The lists as the vocabulary gives them, filled once for all rows; filling them before each
    // row would append the entries again.
    QStringList pipeItems, filterItems;
    QList<QButtonGroup*> groups;
};

void RandomUseTest::initTestCase() {
    ApplyDialogLook();
    for (const auto& row : kPipeBrands) pipeItems << QString::fromUtf8(row.text);
    for (const auto& row : kAirFilters) filterItems << QString::fromUtf8(row.text);
}

void RandomUseTest::randomUse_data() {
    QTest::addColumn<unsigned>("seed");
    // Unset or empty means the default seeds. With TUNEWELL_SEED=7 there is a single row, named
    // "7"; text that is no unsigned number runs as seed 0.
    const QByteArray fixed = qgetenv("TUNEWELL_SEED");
    if (!fixed.isEmpty()) {
        QTest::newRow(fixed.constData()) << fixed.toUInt();
        return;
    }
    for (const unsigned seed : {1u, 2u, 3u, 20261218u}) QTest::newRow(QByteArray::number(seed).constData()) << seed;
}

JetSetup RandomUseTest::shownSetup() const {
    return SetupShown(*window);
}

QString RandomUseTest::check(const char* action) const {
    // An editable QComboBox may, by its insert policy, add typed text to its list on Enter, so the
    // entries are compared after each action and not just once.
    if (ItemsOf(Control<QComboBox>(*window, "cmbPipes")) != pipeItems)
        return QStringLiteral("pipe list changed after %1").arg(QLatin1String(action));
    if (ItemsOf(Control<QComboBox>(*window, "cmbAF")) != filterItems)
        return QStringLiteral("filter list changed after %1").arg(QLatin1String(action));
    // The form is what counts, and what the controls show is the form.
    const CalculatorForm& form = window->form();
    if (form.setup() != shownSetup())
        return QStringLiteral("the form holds %1 after %2").arg(Describe(form.setup()), QLatin1String(action));
    const auto* result = Control<QLineEdit>(*window, "txtJets");
    // This holds after edits of the result box too: text typed, pasted or cut there has to reach
    // the form, not only a calculated size.
    if (result->text() != QString::fromStdString(form.result()))
        return QStringLiteral("the form's result is %1 after %2")
            .arg(QString::fromStdString(form.result()), QLatin1String(action));
    if (result->toolTip() != QString::fromStdString(form.breakdownText()))
        return QStringLiteral("the tooltip is not the form's breakdown after %1").arg(QLatin1String(action));
    // Counted button by button, since checkedId() names one button at most and would not show a
    // second one checked.
    for (const QButtonGroup* group : groups) {
        int checked = 0;
        for (const QAbstractButton* button : group->buttons()) checked += button->isChecked() ? 1 : 0;
        if (checked != 1)
            return QStringLiteral("%1 has %2 checked after %3")
                .arg(group->objectName())
                .arg(checked)
                .arg(QLatin1String(action));
    }
    return {};
}

// Each step draws one action, checks what that action itself must do or leave alone, then calls
// check() for what holds after all of them. The first failure returns, so no step runs on from a
// broken state.
void RandomUseTest::randomUse() {
    QFETCH(unsigned, seed);
    window = std::make_unique<frmCalculator>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    groups.clear();
    // Group numbers start at 1 and the list at 0: groups[0] is Option1, the pipe condition.
    for (int group = 1; group <= 6; ++group) groups << Group(*window, group);

    auto* pipes = Control<QComboBox>(*window, "cmbPipes");
    auto* filter = Control<QComboBox>(*window, "cmbAF");
    auto* result = Control<QLineEdit>(*window, "txtJets");
    auto* drilled = Control<QCheckBox>(*window, "chkDrilled");
    auto* calculate = Control<QAbstractButton>(*window, "cmdCalculate");
    auto* reset = Control<QAbstractButton>(*window, "cmdReset");
    QList<QAbstractButton*> radios;
    for (QButtonGroup* group : groups) radios << group->buttons();
    QWidget* const editors[] = {pipes, filter, result};
    QWidget* const anyControl[] = {pipes, filter, result, drilled, calculate, reset, radios.front(), radios.back()};

    // The seed fixes the whole run only while the draws keep their order: one more pick() anywhere
    // shifts all later actions. The distribution's algorithm is left to the standard library, so
    // another library may give other steps for the same seed.
    std::mt19937 random(seed);
    // Yields 0 to count - 1, so count must be at least 1.
    auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };

    for (int step = 0; step < kActionsPerSeed; ++step) {
        // A QByteArray, not a pointer into a temporary: the message is read after this returns.
        const auto where = [&](const char* action) {
            // The setup is read when this is called, so it is the one after the action, not the
            // one that led to it.
            return QStringLiteral("seed %1, step %2 (%3), setup %4")
                .arg(seed)
                .arg(step)
                .arg(QLatin1String(action), Describe(shownSetup()))
                .toLocal8Bit();
        };
        // Out of 12: calculate, reset, the check box and the list get one share each, the radio
        // buttons two, editing three (6 to 8), and Enter or Escape three (9 to 11).
        const int action = pick(12);
        const char* name = "";
        switch (action) {
        case 0: {
            name = "calculate";
            // Read before the click, because calculating may itself set the pipe condition back to
            // 0. The expected size then comes straight from the rules, not through the window.
            const JetSetup before = shownSetup();
            const JetResult expected = CalculateMainJet(before);
            Click(calculate);
            QVERIFY2(result->text() == QString::fromStdString(FormatJetSize(expected.size)), where(name).constData());
            if (expected.forceStockCondition)
                QVERIFY2(groups[0]->checkedId() == 0, where(name).constData());
            else
                QVERIFY2(groups[0]->checkedId() == static_cast<int>(before.pipeCondition), where(name).constData());
            break;
        }
        case 1: {
            name = "reset";
            // Reset restores the result, the options and the check box but keeps both combo box
            // texts.
            const QString pipeText = pipes->currentText(), filterText = filter->currentText();
            Click(reset);
            QVERIFY2(result->text() == QStringLiteral("120"), where(name).constData());
            for (const QButtonGroup* group : groups) QVERIFY2(group->checkedId() == 0, where(name).constData());
            QVERIFY2(!drilled->isChecked(), where(name).constData());
            QVERIFY2(pipes->currentText() == pipeText && filter->currentText() == filterText, where(name).constData());
            break;
        }
        case 2:
        case 3: {
            name = "radio";
            QAbstractButton* button = radios[pick(static_cast<int>(radios.size()))];
            Click(button);
            // Holds also when the button was already checked: a click does not uncheck the chosen
            // button of an exclusive group.
            QVERIFY2(button->isChecked(), where(name).constData());
            break;
        }
        case 4: {
            name = "check box";
            const bool was = drilled->isChecked();
            Click(drilled);
            QVERIFY2(drilled->isChecked() != was, where(name).constData());
            break;
        }
        case 5: {
            name = "choose from list";
            QComboBox* box = pick(2) ? pipes : filter;
            const int condition = groups[0]->checkedId();
            const int row = pick(box->count());
            QVERIFY2(ChooseFromList(box, row), where(name).constData());
            QVERIFY2(box->currentText() == box->itemText(row), where(name).constData());
            // Choosing a pipe from the list leaves the pipe condition alone, whereas editing its
            // text sets it to 0, as the editing case below checks.
            QVERIFY2(groups[0]->checkedId() == condition, where(name).constData());
            break;
        }
        case 6:
        case 7:
        case 8: {
            QWidget* editor = editors[pick(3)];
            const int condition = groups[0]->checkedId();
            const QString resultBefore = result->text();
            // The cast is sound because editors holds only the two combo boxes and the result box.
            const QString textBefore =
                editor == result ? result->text() : static_cast<QComboBox*>(editor)->currentText();
            switch (pick(4)) {
            case 0:
                name = "type";
                TypeInto(editor, kTypedPieces[pick(static_cast<int>(std::size(kTypedPieces)))]);
                break;
            case 1:
                name = "backspace";
                editor->setFocus(Qt::TabFocusReason);
                // Focus gained by Tab selects the whole text of a line edit. End drops that
                // selection, so Backspace takes one character instead of everything.
                QTest::keyClick(editor, Qt::Key_End);
                QTest::keyClick(editor, Qt::Key_Backspace);
                break;
            case 2:
                name = "paste";
                Paste(editor, kPastedPieces[pick(static_cast<int>(std::size(kPastedPieces)))]);
                break;
            default:
                name = "cut";
                Cut(editor);
                break;
            }
            const QString textAfter =
                editor == result ? result->text() : static_cast<QComboBox*>(editor)->currentText();
            // Only a real change counts: a cut or backspace in an already empty box leaves the
            // text equal, and then nothing is asked of the condition here.
            if (editor == pipes && textAfter != textBefore)
                QVERIFY2(groups[0]->checkedId() == 0, where(name).constData());
            if (editor != pipes) QVERIFY2(groups[0]->checkedId() == condition, where(name).constData());
            if (editor != result) QVERIFY2(result->text() == resultBefore, where(name).constData());
            break;
        }
        default: {
            name = "enter or escape";
            // Calculate and reset are swapped for the result box, which therefore gets three of
            // the eight draws.
            QWidget* target = anyControl[pick(static_cast<int>(std::size(anyControl)))];
            if (target == calculate || target == reset)
                target = result;  // a focused button takes Enter as a press: the result box takes neither
            const QString resultBefore = result->text();
            QList<int> checkedBefore;
            for (const QButtonGroup* group : groups) checkedBefore << group->checkedId();
            target->setFocus(Qt::TabFocusReason);
            QTest::keyClick(target, pick(2) ? Qt::Key_Return : Qt::Key_Escape);
            QVERIFY2(result->text() == resultBefore, where(name).constData());
            QList<int> checkedAfter;
            for (const QButtonGroup* group : groups) checkedAfter << group->checkedId();
            QVERIFY2(checkedAfter == checkedBefore, where(name).constData());
            break;
        }
        }
        // Runs after the action's own checks, and name says which action to blame.
        const QString broken = check(name);
        QVERIFY2(broken.isEmpty(),
                 QStringLiteral("seed %1, step %2: %3").arg(seed).arg(step).arg(broken).toLocal8Bit().constData());
    }
    // Reached only when all steps passed. After a failure the window stays until the next row
    // replaces it or the test object goes.
    window.reset();
}

QTEST_MAIN(RandomUseTest)
#include "random_use_test.moc"
