// What a screen reader gets from the window in-process: the text fields' answers to every text
// query, the radio buttons' names and relations, and the result told after Calculate and Reset.

#include <QAccessible>
#include <QGroupBox>

#include <cstdlib>
#include <tuple>
#include <vector>

#include "user.h"
#include "window/accessibility.h"
#include "window_fixture.h"

using namespace tunewell;
using namespace tunewell::testing;

namespace {

// Counts the times a widget is shown: a screen reader's bridge hears of each (ObjectShow),
// which the offscreen platform has no bridge to send.
class ShowCounter : public QObject {
public:
    using QObject::QObject;
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) ++shown;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { ShowFreshWindow(window); }
    void cleanup() { window.reset(); }

    void textQueries_data();
    void textQueries();
    void everyTextFieldReadsWhole();
    void charactersStandWhereTheyAreDrawn();
    void radioButtonsReadByTheirOwnCaption();
    void newResultIsToldWithoutMovingFocus_data();
    void newResultIsToldWithoutMovingFocus();
    void focusChangesTellNoSelection_data();
    void focusChangesTellNoSelection();

private:
    QAccessibleInterface* face(QWidget* widget) const { return QAccessible::queryAccessibleInterface(widget); }
    QLineEdit* result() const { return Control<QLineEdit>(*window, "txtJets"); }

    std::unique_ptr<frmCalculator> window;
};

void AccessibilityTest::initTestCase() {
    ApplyDialogLook();
}

using Boundary = QAccessible::TextBoundaryType;

void AccessibilityTest::textQueries_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("which");  // -1 before, 0 at, 1 after
    QTest::addColumn<Boundary>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    const QString number = QStringLiteral("120");
    const QString words = QStringLiteral("Two Brothers");
    const QString sentences = QStringLiteral("Stock paper. K and N");
    const QString accent = QStringLiteral("Ve\u0301lo");  // a combining accent: one character of two units
    const QString none;
    using A = QAccessible;
    struct Row {
        const char* name;
        QString text;
        int which;
        Boundary boundary;
        int offset;
        QString wanted;
        int start, end;
    };
    const Row rows[] = {
        // Qt's own walk never ended at the end of the text for words and sentences.
        {"word at the end", number, 0, A::WordBoundary, 3, number, 0, 3},
        {"sentence at the end", number, 0, A::SentenceBoundary, 3, number, 0, 3},
        {"word at -1, the end", number, 0, A::WordBoundary, -1, number, 0, 3},
        {"no character at the end", number, 0, A::CharBoundary, 3, none, -1, -1},
        {"character before the end", number, -1, A::CharBoundary, 3, QStringLiteral("0"), 2, 3},
        {"character at the middle", number, 0, A::CharBoundary, 1, QStringLiteral("2"), 1, 2},
        {"character after the first", number, 1, A::CharBoundary, 0, QStringLiteral("2"), 1, 2},
        {"no character after the last", number, 1, A::CharBoundary, 2, none, -1, -1},
        {"past the end", number, 0, A::WordBoundary, 4, none, -1, -1},
        {"before the start", number, 0, A::CharBoundary, -3, none, -1, -1},
        {"line is the whole text", number, 0, A::LineBoundary, 1, number, 0, 3},
        {"paragraph is the whole text", number, 0, A::ParagraphBoundary, 3, number, 0, 3},
        {"no paragraph before", number, -1, A::ParagraphBoundary, 3, none, -1, -1},
        {"no line after", number, 1, A::LineBoundary, 0, none, -1, -1},
        {"no boundary is all", number, 0, A::NoBoundary, 2, number, 0, 3},
        {"word in the middle", words, 0, A::WordBoundary, 5, QStringLiteral("Brothers"), 4, 12},
        {"the space between words", words, 0, A::WordBoundary, 3, QStringLiteral(" "), 3, 4},
        {"before a word, the space", words, -1, A::WordBoundary, 5, QStringLiteral(" "), 3, 4},
        {"after the first word, the space", words, 1, A::WordBoundary, 0, QStringLiteral(" "), 3, 4},
        {"nothing after the last word", words, 1, A::WordBoundary, 12, none, -1, -1},
        {"second sentence", sentences, 0, A::SentenceBoundary, 15, QStringLiteral("K and N"), 13, 20},
        {"sentence before the end", sentences, -1, A::SentenceBoundary, 20, QStringLiteral("Stock paper. "), 0, 13},
        {"sentence after the first", sentences, 1, A::SentenceBoundary, 0, QStringLiteral("K and N"), 13, 20},
        {"accented character whole", accent, 0, A::CharBoundary, 1, QStringLiteral("e\u0301"), 1, 3},
        {"accented character whole from its accent", accent, 0, A::CharBoundary, 2, QStringLiteral("e\u0301"), 1, 3},
        {"character after the accented one", accent, 1, A::CharBoundary, 1, QStringLiteral("l"), 3, 4},
        {"empty text is one empty line", none, 0, A::LineBoundary, 0, none, 0, 0},
        {"empty text has no word", none, 0, A::WordBoundary, 0, none, -1, -1},
        {"empty text has no character before", none, -1, A::CharBoundary, -1, none, -1, -1},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << row.text << row.which << row.boundary << row.offset << row.wanted << row.start
                                << row.end;
}

void AccessibilityTest::textQueries() {
    QFETCH(QString, text);
    QFETCH(int, which);
    QFETCH(Boundary, boundary);
    QFETCH(int, offset);
    result()->setText(text);
    QAccessibleTextInterface* reading = face(result())->textInterface();
    QVERIFY(reading);
    int start = -7, end = -7;
    const QString got = which < 0   ? reading->textBeforeOffset(offset, boundary, &start, &end)
                        : which > 0 ? reading->textAfterOffset(offset, boundary, &start, &end)
                                    : reading->textAtOffset(offset, boundary, &start, &end);
    QTEST(got, "wanted");
    QTEST(start, "start");
    QTEST(end, "end");
}

// Qt's own line edit reported an empty run of attributes at each offset, and a reader built
// "12" out of "120" from them.
void AccessibilityTest::everyTextFieldReadsWhole() {
    const QWidget* boxes[] = {Control(*window, "cmbPipes"), Control(*window, "cmbAF")};
    std::vector<QLineEdit*> fields{result()};
    for (const QWidget* box : boxes) fields.push_back(static_cast<const QComboBox*>(box)->lineEdit());
    for (QLineEdit* field : fields) {
        field->setText(QStringLiteral("131.5"));
        QAccessibleInterface* reader = face(field);
        QVERIFY2(dynamic_cast<AccessibleLineEdit*>(reader), qPrintable(field->objectName()));
        QCOMPARE(reader->role(), QAccessible::EditableText);
        QCOMPARE(reader->text(QAccessible::Value), QStringLiteral("131.5"));
        QVERIFY(reader->editableTextInterface());
        for (int offset : {0, 2, 5}) {
            int start = -7, end = -7;
            QCOMPARE(reader->textInterface()->attributes(offset, &start, &end), QString());
            QCOMPARE(std::pair(start, end), std::pair(0, 5));
        }
        // The cursor is offset -2, and a selection is told as it stands.
        field->setCursorPosition(1);
        int start = -7, end = -7;
        QCOMPARE(reader->textInterface()->textAtOffset(-2, QAccessible::CharBoundary, &start, &end), QStringLiteral("3"));
        field->setSelection(1, 3);
        QCOMPARE(reader->textInterface()->selectionCount(), 1);
        reader->textInterface()->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(1, 4));
    }
    QVERIFY(!face(result())->state().readOnly);
}

void AccessibilityTest::charactersStandWhereTheyAreDrawn() {
    QAccessibleTextInterface* reading = face(result())->textInterface();
    const QRect box(result()->mapToGlobal(QPoint(0, 0)), result()->size());
    int previousRight = box.left();
    for (int offset = 0; offset < 3; ++offset) {
        const QRect glyph = reading->characterRect(offset);
        QVERIFY2(box.contains(glyph), qPrintable(QStringLiteral("character %1").arg(offset)));
        QVERIFY(glyph.width() > 0 && glyph.left() >= previousRight);
        previousRight = glyph.right();
        QCOMPARE(reading->offsetAtPoint(QPoint(glyph.left() + glyph.width() / 4, glyph.center().y())), offset);
    }
    // Centred, as the field draws it: as much room on either side.
    const int leftRoom = reading->characterRect(0).left() - box.left();
    const int rightRoom = box.right() - reading->characterRect(2).right();
    QVERIFY2(std::abs(leftRoom - rightRoom) <= 3, qPrintable(QStringLiteral("%1 vs %2").arg(leftRoom).arg(rightRoom)));
    QCOMPARE(reading->characterRect(3), QRect());
}

// Qt names a titled group box as each member's label too; a reader then said the group's name
// twice ("Needles panel. Needles.").
void AccessibilityTest::radioButtonsReadByTheirOwnCaption() {
    for (int group = 1; group <= 6; ++group) {
        QAbstractButton* button = Option(*window, group, 1);
        QAccessibleInterface* reader = face(button);
        QCOMPARE(reader->role(), QAccessible::RadioButton);
        QCOMPARE(reader->text(QAccessible::Name), button->text());
        for (const auto& [other, relation] : reader->relations())
            QVERIFY2(!qobject_cast<QGroupBox*>(other->object()), qPrintable(button->text()));
        QVERIFY(reader->state().checkable);
        QVERIFY(!reader->state().checked);
        reader->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(button->isChecked());
        QVERIFY(reader->state().checked);
        QVERIFY(!face(Option(*window, group, 0))->state().checked);
    }
    // The group itself still reads by its title, once.
    QCOMPARE(face(Control(*window, "fraNeedles"))->text(QAccessible::Name), QStringLiteral("Needles"));
}

void AccessibilityTest::newResultIsToldWithoutMovingFocus_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("told");
    QTest::newRow("Calculate") << "cmdCalculate" << "117.5";
    QTest::newRow("Reset") << "cmdReset" << "120";
}

void AccessibilityTest::newResultIsToldWithoutMovingFocus() {
    QFETCH(QString, button);
    auto* pressed = Control<QAbstractButton>(*window, button.toLatin1().constData());
    auto* announcer = window->findChild<Announcer*>();
    QVERIFY(announcer);
    ShowCounter counter;
    announcer->installEventFilter(&counter);
    Click(Option(*window, 2, 1));  // TBS
    pressed->setFocus();
    QCOMPARE(counter.shown, 0);
    QTest::keyClick(pressed, Qt::Key_Space);

    QAccessibleInterface* reader = face(announcer);
    QCOMPARE(reader->role(), QAccessible::Notification);
    QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Recommended Main Jet Size"));
    QTEST(reader->text(QAccessible::Description), "told");
    // Readers tell a notification when it shows: once a press, after the result is set.
    QCOMPARE(counter.shown, 1);
    QCOMPARE(QApplication::focusWidget(), pressed);
    QVERIFY(!reader->state().focusable);

    // Pressed again with nothing changed, it tells the same result again.
    QTest::keyClick(pressed, Qt::Key_Space);
    QCOMPARE(counter.shown, 2);
}

void AccessibilityTest::focusChangesTellNoSelection_data() {
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("before");  // the stop Tab comes from
    QTest::newRow("result") << "txtJets" << "120" << "Option1_0";
    QTest::newRow("pipes") << "cmbPipes" << "Vance" << "cmdReset";
    QTest::newRow("air filter") << "cmbAF" << "K&N Pods" << "txtJets";
}

// Qt's line edit selects all on Tab and deselects on leaving; the reader hears of neither
// (the offscreen platform has no bridge to show that), so a field left answers with the
// selection the reader last heard, or its next look read "Text unselected.". The field still
// selects and deselects for the eye.
void AccessibilityTest::focusChangesTellNoSelection() {
    QFETCH(QString, stop);
    QFETCH(QString, text);
    QFETCH(QString, before);
    QWidget* target = Control(*window, stop.toLatin1().constData());
    QWidget* from = Control(*window, before.toLatin1().constData());
    auto* box = qobject_cast<QComboBox*>(target);
    QLineEdit* field = box ? box->lineEdit() : static_cast<QLineEdit*>(target);
    field->setText(text);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    from->setFocus(Qt::TabFocusReason);
    QAccessibleTextInterface* reading = face(field)->textInterface();
    auto heard = [reading] {
        int start = -7, end = -7;
        reading->selection(0, &start, &end);
        return std::tuple(reading->selectionCount(), start, end);
    };
    const auto length = static_cast<int>(text.size());

    QTest::keyClick(from, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), target);
    QCOMPARE(field->selectedText(), text);
    QCOMPARE(heard(), std::tuple(1, 0, length));
    QTest::keyClick(target, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(heard(), std::tuple(1, 0, length - 1));

    QTest::keyClick(target, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), from);
    QVERIFY(!field->hasSelectedText());
    QCOMPARE(heard(), std::tuple(1, 0, length - 1));
    // A selection made while it is left is told as it stands.
    field->setSelection(1, 1);
    QCOMPARE(heard(), std::tuple(1, 1, 2));

    // Back in, the reader hears the field as it is again.
    QTest::keyClick(from, Qt::Key_Tab);
    QTest::keyClick(target, Qt::Key_End);
    QCOMPARE(heard(), std::tuple(0, 0, 0));
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
