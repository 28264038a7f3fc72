// What a screen reader gets from the window in-process: the text fields' answers to every text
// query, the radio buttons' names and relations, and the result told after Calculate and Reset.

#include <QAbstractItemView>
#include <QAccessible>
#include <QGroupBox>
#include <QKeySequence>
#include <QSignalSpy>

#include <cstdlib>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "user.h"
#include "window/accessible_factory.h"
#include "window/accessible_line_edit.h"
#include "window/accessible_popup_list.h"
#include "window/announcer.h"
#include "window/update_forwarding.h"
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

// What reached the platform's bridge, which the offscreen platform lacks: this stands in for
// it, installed before the window's hooks as the bridge is.
std::vector<std::pair<QAccessible::Event, QObject*>>& BridgeHeard() {
    static std::vector<std::pair<QAccessible::Event, QObject*>> heard;
    return heard;
}
// And of each focus event, the child it names (-1: the object itself).
std::vector<int>& BridgeFocusChildren() {
    static std::vector<int> children;
    return children;
}
// And of each text event, what it tells: "position:removed-inserted @cursor" for a change,
// "start-end @cursor" for a selection, "@cursor" for the caret.
QStringList& BridgeTexts() {
    static QStringList texts;
    return texts;
}
void Bridge(QAccessibleEvent* event) {
    BridgeHeard().emplace_back(event->type(), event->object());
    if (event->type() == QAccessible::Focus) BridgeFocusChildren().push_back(event->child());
    const auto cursor = [](const QAccessibleTextCursorEvent& e) {
        return QStringLiteral(" @%1").arg(e.cursorPosition());
    };
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto& e = static_cast<const QAccessibleTextInsertEvent&>(*event);
        BridgeTexts() << QStringLiteral("%1:-%2").arg(e.changePosition()).arg(e.textInserted()) + cursor(e);
        break;
    }
    case QAccessible::TextRemoved: {
        const auto& e = static_cast<const QAccessibleTextRemoveEvent&>(*event);
        BridgeTexts() << QStringLiteral("%1:%2-").arg(e.changePosition()).arg(e.textRemoved()) + cursor(e);
        break;
    }
    case QAccessible::TextUpdated: {
        const auto& e = static_cast<const QAccessibleTextUpdateEvent&>(*event);
        BridgeTexts() << QStringLiteral("%1:%2-%3").arg(e.changePosition()).arg(e.textRemoved(), e.textInserted()) +
                             cursor(e);
        break;
    }
    case QAccessible::TextCaretMoved:
        BridgeTexts() << cursor(static_cast<const QAccessibleTextCursorEvent&>(*event)).trimmed();
        break;
    case QAccessible::TextSelectionChanged: {
        const auto& e = static_cast<const QAccessibleTextSelectionEvent&>(*event);
        BridgeTexts() << QStringLiteral("%1-%2").arg(e.selectionStart()).arg(e.selectionEnd()) + cursor(e);
        break;
    }
    default: break;
    }
}

// A handler installed after the window's, as Qt's autotests and other tools install one: it
// records each event and hands it on to the one it found.
QAccessible::UpdateHandler& LaterFound() {
    static QAccessible::UpdateHandler found = nullptr;
    return found;
}
std::vector<QAccessible::Event>& LaterHeard() {
    static std::vector<QAccessible::Event> heard;
    return heard;
}
void Later(QAccessibleEvent* event) {
    LaterHeard().push_back(event->type());
    if (LaterFound()) LaterFound()(event);
}

// What a notification tells, as Orca reads it: the text inside it, a label, whole; with no
// description, which Orca would speak after the text again. Empty for anything else.
QString Told(QAccessibleInterface* notification) {
    if (notification->childCount() != 1 || !notification->text(QAccessible::Description).isEmpty()) return {};
    QAccessibleInterface* text = notification->child(0);
    if (text->role() != QAccessible::StaticText || text->state().invisible != notification->state().invisible ||
        !text->relations().isEmpty())
        return {};
    return text->text(QAccessible::Name);
}

// What Qt does with an event while a screen reader listens: hands it to the handler installed
// now. The offscreen platform never listens, so Qt itself hands on nothing.
void Deliver(QAccessibleEvent&& event) {
    const QAccessible::UpdateHandler installed = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(installed);
    if (installed) installed(&event);
}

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
    void textsFromAReaderAreTheUsersEdits();
    void charactersStandWhereTheyAreDrawn();
    void radioButtonsReadByTheirOwnCaption();
    void radioButtonsReachWholeBoxes();
    void radioButtonsDoTheActionsTheyList();
    void newResultIsToldWithoutMovingFocus_data();
    void newResultIsToldWithoutMovingFocus();
    void whatTheResultHidesIsToldWithIt_data();
    void whatTheResultHidesIsToldWithIt();
    void focusChangesTellNoSelection_data();
    void focusChangesTellNoSelection();
    void focusSelectionFilterDropsOnlyWhatFocusChangesSelect();
    void handlerInstalledLaterHearsEveryEvent();
    void popupChoiceIsToldOnce();
    void editAfterPopupLeftUnchosenIsTold_data();
    void editAfterPopupLeftUnchosenIsTold();
    void listTextIsTheListsOwn();
    void listsReadByTheirLabel();
    void openListReadByItsEntries();

private:
    QAccessibleInterface* face(QWidget* widget) const { return QAccessible::queryAccessibleInterface(widget); }
    QLineEdit* result() const { return Control<QLineEdit>(*window, "txtJets"); }

    std::unique_ptr<frmCalculator> window;
};

void AccessibilityTest::initTestCase() {
    ApplyDialogLook();
    QAccessible::installUpdateHandler(Bridge);
    InstallAccessibility();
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
        {"character before -1, the end", number, -1, A::CharBoundary, -1, QStringLiteral("0"), 2, 3},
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
        QCOMPARE(reader->textInterface()->textAtOffset(-2, QAccessible::CharBoundary, &start, &end),
                 QStringLiteral("3"));
        field->setSelection(1, 3);
        QCOMPARE(reader->textInterface()->selectionCount(), 1);
        reader->textInterface()->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(1, 4));
        reader->textInterface()->selection(1, &start, &end);  // there is one only
        QCOMPARE(std::pair(start, end), std::pair(0, 0));
        // A reader selects by start and end offsets, and asks for ranges the same way.
        reader->textInterface()->setSelection(0, 1, 3);
        QCOMPARE(field->selectedText(), QStringLiteral("31"));
        QCOMPARE(reader->textInterface()->text(1, 3), QStringLiteral("31"));
        QCOMPARE(reader->textInterface()->text(3, 1), QString());  // a range backwards is none
    }
    QVERIFY(!face(result())->state().readOnly);
}

// A reader's or a dictation tool's text is the user's: typed "TOR" that way selects "Stock" as
// typing does, where Qt's interface set it as the program does.
void AccessibilityTest::textsFromAReaderAreTheUsersEdits() {
    using Edit = std::function<void(QAccessibleInterface*)>;
    struct Row {
        const char* name;
        Edit edit;
        const char* wanted;
        int condition;  // the pipe condition checked after
    };
    const Row rows[] = {
        {"set as the value", [](auto* f) { f->setText(QAccessible::Value, QStringLiteral("TOR")); }, "TOR", 0},
        {"inserted", [](auto* f) { f->editableTextInterface()->insertText(5, QStringLiteral(" Hines")); },
         "Vance Hines", 0},
        {"deleted", [](auto* f) { f->editableTextInterface()->deleteText(0, 5); }, "", 0},
        {"replaced", [](auto* f) { f->editableTextInterface()->replaceText(1, 5, QStringLiteral("ox")); }, "Vox", 0},
        {"outside the text", [](auto* f) { f->editableTextInterface()->replaceText(3, 9, QStringLiteral("x")); },
         "Vance", 2},
    };
    auto* pipes = Control<QComboBox>(*window, "cmbPipes");
    for (const Row& row : rows) {
        pipes->setEditText(QStringLiteral("Vance"));
        Click(Option(*window, 1, 2));
        QSignalSpy edited(pipes->lineEdit(), &QLineEdit::textEdited);
        row.edit(face(pipes->lineEdit()));
        QVERIFY2(pipes->currentText() == QLatin1String(row.wanted), row.name);
        QVERIFY2(Group(*window, 1)->checkedId() == row.condition, row.name);
        QVERIFY2(edited.count() == (row.condition == 0 ? 1 : 0), row.name);
    }
    // Undone as a typed edit is.
    face(pipes->lineEdit())->setText(QAccessible::Value, QStringLiteral("TOR"));
    pipes->lineEdit()->undo();
    QCOMPARE(pipes->currentText(), QStringLiteral("Vance"));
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

// The box a screen reader or an automation tool clicks the middle of is the button's own, as a
// click anywhere in it answers; Qt's own reported only the indicator and the caption's text.
void AccessibilityTest::radioButtonsReachWholeBoxes() {
    std::vector<QAbstractButton*> buttons{Control<QAbstractButton>(*window, "chkDrilled")};
    for (int group = 1; group <= 6; ++group)
        for (int index = 0; QAbstractButton* button = Group(*window, group)->button(index); ++index)
            buttons.push_back(button);
    for (QAbstractButton* button : buttons) {
        const QRect box(button->mapToGlobal(QPoint(0, 0)), button->size());
        QCOMPARE(face(button)->rect(), box);
    }
    QAbstractButton* hidden = Option(*window, 2, 1);
    hidden->hide();
    QCOMPARE(face(hidden)->rect(), QRect());
}

void AccessibilityTest::radioButtonsDoTheActionsTheyList() {
    using Actions = QAccessibleActionInterface;
    // The check box toggles both ways, and keeps its role and caption.
    auto* drilled = Control<QAbstractButton>(*window, "chkDrilled");
    QAccessibleInterface* box = face(drilled);
    QCOMPARE(box->role(), QAccessible::CheckBox);
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Drilled Bottom of Airbox (Non-Vorne/Tull)"));
    QCOMPARE(box->actionInterface()->actionNames(), (QStringList{Actions::toggleAction(), Actions::setFocusAction()}));
    box->actionInterface()->doAction(Actions::pressAction());
    QVERIFY(!drilled->isChecked());
    box->actionInterface()->doAction(Actions::toggleAction());
    QVERIFY(drilled->isChecked() && box->state().checked);
    box->actionInterface()->doAction(Actions::toggleAction());
    QVERIFY(!drilled->isChecked() && !box->state().checked);

    QAbstractButton* button = Option(*window, 3, 2);
    QAccessibleActionInterface* actions = face(button)->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), (QStringList{Actions::toggleAction(), Actions::setFocusAction()}));

    // One that is not listed does nothing.
    for (const QString& unlisted : {Actions::pressAction(), Actions::showMenuAction(), QStringList{}.value(0)}) {
        actions->doAction(unlisted);
        QVERIFY2(!button->isChecked(), qPrintable(unlisted));
    }
    actions->doAction(Actions::setFocusAction());
    QCOMPARE(QApplication::focusWidget(), button);
    QVERIFY(!button->isChecked());
    actions->doAction(Actions::toggleAction());
    QVERIFY(button->isChecked());
    QCOMPARE(Group(*window, 3)->checkedId(), 2);

    // A disabled button lists none and does none.
    QAbstractButton* other = Option(*window, 3, 0);
    other->setEnabled(false);
    QCOMPARE(face(other)->actionInterface()->actionNames(), QStringList());
    face(other)->actionInterface()->doAction(Actions::toggleAction());
    QVERIFY(!other->isChecked());
}

void AccessibilityTest::newResultIsToldWithoutMovingFocus_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("told");
    QTest::newRow("Calculate") << "cmdCalculate"
                               << "117.5.";
    QTest::newRow("Reset") << "cmdReset"
                           << "120.";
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
    QTEST(Told(reader), "told");
    // Readers tell a notification when it shows: once a press, after the result is set.
    QCOMPARE(counter.shown, 1);
    QCOMPARE(QApplication::focusWidget(), pressed);
    QVERIFY(!reader->state().focusable);

    // Pressed again with nothing changed, it tells the same result again.
    QTest::keyClick(pressed, Qt::Key_Space);
    QCOMPARE(counter.shown, 2);
}

void AccessibilityTest::whatTheResultHidesIsToldWithIt_data() {
    QTest::addColumn<int>("condition");  // clicked first; -1 leaves "Stock"
    QTest::addColumn<QString>("typed");  // into the pipe box, key by key
    QTest::addColumn<int>("pipeRow");    // then chosen from its list; -1 chooses none
    QTest::addColumn<bool>("calculate");
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("tellings");
    QTest::newRow("a name not counted") << -1 << "Vance" << -1 << true
                                        << "120. Brand of Pipes: \u201cVance\u201d is not in the list and adds "
                                           "nothing; not counted: Condition of Stock/TOR Pipes."
                                        << 1;
    QTest::newRow("the condition set back at Calculate")
        << 2 << "" << 8 << true << "128. Condition of Stock/TOR Pipes set to Stock." << 1;
    QTest::newRow("the condition set back by typing, once")
        << 3 << "TO" << -1 << false << "Condition of Stock/TOR Pipes set to Stock." << 1;
    QTest::newRow("nothing set back by typing") << -1 << "TO" << -1 << false << "" << 0;
}

// The form says what to tell (form/calculator_form.h); the window tells it, once an event.
void AccessibilityTest::whatTheResultHidesIsToldWithIt() {
    QFETCH(int, condition);
    QFETCH(QString, typed);
    QFETCH(int, pipeRow);
    QFETCH(bool, calculate);
    auto* announcer = window->findChild<Announcer*>();
    QVERIFY(announcer);
    ShowCounter counter;
    announcer->installEventFilter(&counter);
    if (condition >= 0) Click(Option(*window, 1, condition));
    auto* pipes = Control<QComboBox>(*window, "cmbPipes");
    if (!typed.isEmpty()) TypeInto(pipes, typed);
    if (pipeRow >= 0) QVERIFY(ChooseFromList(pipes, pipeRow));
    if (calculate) Click(Control<QAbstractButton>(*window, "cmdCalculate"));
    QTEST(counter.shown, "tellings");
    if (counter.shown == 0) return;
    QTEST(Told(face(announcer)), "told");
    // A result is told by the result box's caption; a change typed, by none, as it says what
    // it is about itself.
    QCOMPARE(face(announcer)->text(QAccessible::Name),
             calculate ? QStringLiteral("Recommended Main Jet Size") : QString());
}

void AccessibilityTest::focusChangesTellNoSelection_data() {
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("before");  // the stop Tab comes from
    QTest::newRow("result") << "txtJets"
                            << "120"
                            << "Option1_0";
    QTest::newRow("pipes") << "cmbPipes"
                           << "Vance"
                           << "cmdReset";
    QTest::newRow("air filter") << "cmbAF"
                                << "K&N Pods"
                                << "txtJets";
}

// The focus selection filter (window/focus_selection_filter.h) keeps the selection of Tab and
// leaving from the reader; the field still selects and deselects for the eye.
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

    // Left, it reports no selection, as it shows none: a reader that walks the window's
    // selected text (Orca's where-am-I) finds none there.
    QTest::keyClick(target, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), from);
    QVERIFY(!field->hasSelectedText());
    QCOMPARE(heard(), std::tuple(0, 0, 0));
    // A selection made while it is left is told as it stands.
    field->setSelection(1, 1);
    QCOMPARE(heard(), std::tuple(1, 1, 2));

    // Back in, the reader hears the field as it is again.
    QTest::keyClick(from, Qt::Key_Tab);
    QTest::keyClick(target, Qt::Key_End);
    QCOMPARE(heard(), std::tuple(0, 0, 0));
}

// Qt reports the selection that Tab and leaving make before the focus change itself; only
// those are kept from the bridge, and every other event reaches it.
void AccessibilityTest::focusSelectionFilterDropsOnlyWhatFocusChangesSelect() {
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QLineEdit* field = result();
    QWidget* button = Control(*window, "cmdCalculate");
    QLineEdit* list = Control<QComboBox>(*window, "cmbAF")->lineEdit();
    button->setFocus(Qt::TabFocusReason);
    Deliver(QAccessibleEvent(button, QAccessible::Focus));
    BridgeHeard().clear();

    field->setFocus(Qt::TabFocusReason);
    Deliver(QAccessibleTextSelectionEvent(field, 0, 3));  // selected on entering
    Deliver(QAccessibleTextCursorEvent(field, 3));
    Deliver(QAccessibleEvent(field, QAccessible::Focus));
    Deliver(QAccessibleTextSelectionEvent(field, 0, 2));  // the user's own
    Deliver(QAccessibleTextCursorEvent(field, 2));
    Deliver(QAccessibleTextSelectionEvent(list, 0, 0));  // a field without the focus
    Deliver(QAccessibleEvent(list, QAccessible::NameChanged));
    button->setFocus(Qt::TabFocusReason);
    Deliver(QAccessibleTextSelectionEvent(field, 0, 0));  // deselected on leaving
    Deliver(QAccessibleEvent(button, QAccessible::Focus));

    const std::vector<std::pair<QAccessible::Event, QObject*>> wanted{
        {QAccessible::Focus, field},          {QAccessible::TextSelectionChanged, field},
        {QAccessible::TextCaretMoved, field}, {QAccessible::NameChanged, list},
        {QAccessible::Focus, button},
    };
    QCOMPARE(BridgeHeard(), wanted);
}

// A handler installed after the filter keeps its place and hears every event, and the filter
// still hands on what it is given.
void AccessibilityTest::handlerInstalledLaterHearsEveryEvent() {
    QWidget* button = Control(*window, "cmdCalculate");
    LaterHeard().clear();
    BridgeHeard().clear();
    LaterFound() = QAccessible::installUpdateHandler(Later);
    for (int round = 0; round < 3; ++round) {
        Deliver(QAccessibleEvent(button, QAccessible::Focus));
        Deliver(QAccessibleEvent(button, QAccessible::NameChanged));
    }
    // Handed to the platform's bridge, which only Qt reaches, an event goes with no handler
    // in place, and the one in place then is back.
    ForwardUpdate(nullptr, std::make_unique<QAccessibleEvent>(button, QAccessible::NameChanged).get());
    const QAccessible::UpdateHandler installed = QAccessible::installUpdateHandler(LaterFound());
    QVERIFY(installed == &Later);
    QCOMPARE(LaterHeard().size(), 6u);
    QCOMPARE(BridgeHeard().size(), 6u);
}

// Qt's combo box sets its field's text after a choice from its open list, once the focus is
// back, and again a moment later; a reader heard of it after it had read the list at the
// focus, and said the entry twice. What the user types after, and a change while the focus is
// anywhere else, is told.
void AccessibilityTest::popupChoiceIsToldOnce() {
    auto* box = Control<QComboBox>(*window, "cmbAF");
    QLineEdit* field = box->lineEdit();
    QLineEdit* other = Control<QComboBox>(*window, "cmbPipes")->lineEdit();
    const auto set = [](QLineEdit* edit, const char* from, const char* to) {
        Deliver(QAccessibleTextUpdateEvent(edit, 0, QString::fromLatin1(from), QString::fromLatin1(to)));
    };
    Deliver(QAccessibleEvent(box, QAccessible::Focus));
    set(field, "", "F");  // typed
    Deliver(QAccessibleEvent(box->view(), QAccessible::Focus));
    set(other, "Vance", "Vance Hines");  // another list's
    BridgeHeard().clear();
    Deliver(QAccessibleEvent(box, QAccessible::Focus));
    set(field, "F", "Foam");      // the choice
    set(field, "Foam", "Foam");   // again, unchanged
    set(field, "Foam", "Foams");  // typed after
    Deliver(QAccessibleTextInsertEvent(field, 5, QStringLiteral("!")));
    set(field, "Foams!", "Pods!!");  // replaced by a text as long: a change all the same

    using A = QAccessible;
    // As the list box's own (window/list_field_filter.h).
    const std::vector<std::pair<QAccessible::Event, QObject*>> wanted{
        {A::Focus, box}, {A::TextUpdated, box}, {A::TextInserted, box}, {A::TextUpdated, box}};
    QCOMPARE(BridgeHeard(), wanted);
}

void AccessibilityTest::editAfterPopupLeftUnchosenIsTold_data() {
    QTest::addColumn<bool>("sameEntry");  // chosen again, or closed with Escape
    QTest::newRow("Escape") << false;
    QTest::newRow("the entry already shown") << true;
}

// Closed with nothing chosen, the popup sets no new text; the user's next edit, which comes
// once Qt is back in its event loop, is told.
void AccessibilityTest::editAfterPopupLeftUnchosenIsTold() {
    QFETCH(bool, sameEntry);
    auto* box = Control<QComboBox>(*window, "cmbAF");
    QLineEdit* field = box->lineEdit();
    Deliver(QAccessibleEvent(box, QAccessible::Focus));
    Deliver(QAccessibleEvent(box->view(), QAccessible::Focus));
    Deliver(QAccessibleEvent(box, QAccessible::Focus));
    if (sameEntry) Deliver(QAccessibleTextUpdateEvent(field, 0, QStringLiteral("Foam"), QStringLiteral("Foam")));
    QCoreApplication::processEvents();
    BridgeHeard().clear();
    Deliver(QAccessibleTextRemoveEvent(field, 3, QStringLiteral("m")));  // Backspace
    Deliver(QAccessibleTextInsertEvent(field, 3, QStringLiteral("x")));

    const std::vector<std::pair<QAccessible::Event, QObject*>> wanted{{QAccessible::TextRemoved, box},
                                                                      {QAccessible::TextInserted, box}};
    QCOMPARE(BridgeHeard(), wanted);
}

// A list's field is never the focus, its box is: Orca kept the text's selection apart for the
// two, and said "Text unselected." for a selection typed over. Every text event of a list's
// field reaches the bridge as the box's, all it tells kept; other fields' stay their own.
void AccessibilityTest::listTextIsTheListsOwn() {
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto* box = Control<QComboBox>(*window, "cmbPipes");
    QLineEdit* field = box->lineEdit();
    box->setFocus(Qt::TabFocusReason);
    Deliver(QAccessibleEvent(box, QAccessible::Focus));
    BridgeHeard().clear();
    BridgeTexts().clear();
    QAccessibleTextInsertEvent inserted(field, 5, QStringLiteral(" Hines"));
    inserted.setCursorPosition(11);
    Deliver(std::move(inserted));
    Deliver(QAccessibleTextRemoveEvent(field, 0, QStringLiteral("V")));
    Deliver(QAccessibleTextUpdateEvent(field, 0, QStringLiteral("ance"), QStringLiteral("T")));
    Deliver(QAccessibleTextCursorEvent(field, 1));
    Deliver(QAccessibleTextSelectionEvent(field, 0, 1));
    Deliver(QAccessibleEvent(field, QAccessible::NameChanged));
    Deliver(QAccessibleTextInsertEvent(result(), 0, QStringLiteral("1")));

    using A = QAccessible;
    const std::vector<std::pair<QAccessible::Event, QObject*>> wanted{
        {A::TextInserted, box},         {A::TextRemoved, box},   {A::TextUpdated, box},      {A::TextCaretMoved, box},
        {A::TextSelectionChanged, box}, {A::NameChanged, field}, {A::TextInserted, result()}};
    QCOMPARE(BridgeHeard(), wanted);
    const QStringList texts{QStringLiteral("5:- Hines @11"), QStringLiteral("0:V- @0"),
                            QStringLiteral("0:ance-T @1"),   QStringLiteral("@1"),
                            QStringLiteral("0-1 @1"),        QStringLiteral("0:-1 @1")};
    QCOMPARE(BridgeTexts(), texts);
}

// Qt 6.4 named a list by what was typed in it, and advertised Down, which changes a closed
// list's value, as the key that opens it.
void AccessibilityTest::listsReadByTheirLabel() {
    const std::pair<const char*, QString> lists[] = {{"cmbPipes", QStringLiteral("Brand of Pipes")},
                                                     {"cmbAF", QStringLiteral("Type of Air Filtration")}};
    for (const auto& [name, label] : lists) {
        auto* box = Control<QComboBox>(*window, name);
        QAccessibleInterface* list = face(box);
        QCOMPARE(list->role(), QAccessible::ComboBox);
        for (const QString& typed : {QString(), QStringLiteral("Foam"), box->itemText(1)}) {
            box->setEditText(typed);
            QCOMPARE(list->text(QAccessible::Name), label);
            QCOMPARE(list->text(QAccessible::Value), typed);
            // Its text is its field's, so a reader reviewing the window reads what it shows.
            QVERIFY(list->textInterface());
            QCOMPARE(list->textInterface()->text(0, -1), typed);
        }
        // The popup list and the field, as in Qt's.
        QCOMPARE(list->childCount(), 2);
        QCOMPARE(list->child(0)->object(), box->view());
        QCOMPARE(list->child(1)->object(), box->lineEdit());
        QCOMPARE(list->indexOfChild(list->child(1)), 1);
        QCOMPARE(list->focusChild()->object(), box->lineEdit());
        const QPoint inField = box->lineEdit()->mapToGlobal(box->lineEdit()->rect().center());
        QCOMPARE(list->childAt(inField.x(), inField.y())->object(), box->lineEdit());
        // The field reads by the list's label where a reader asks the field itself.
        bool labelled = false;
        for (const auto& [other, relation] : face(box->lineEdit())->relations(QAccessible::Label))
            labelled = labelled || other->text(QAccessible::Name) == label;
        QVERIFY2(labelled, name);

        QAccessibleActionInterface* actions = list->actionInterface();
        const QString altDown = QKeySequence(Qt::ALT | Qt::Key_Down).toString(QKeySequence::NativeText);
        QCOMPARE(list->text(QAccessible::Accelerator), altDown);
        for (const QString& action : actions->actionNames())
            QCOMPARE(actions->keyBindingsForAction(action), QStringList{altDown});
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
        QVERIFY(!list->state().expanded);
        actions->doAction(QAccessibleActionInterface::showMenuAction());
        QVERIFY(box->view()->isVisible());
        QVERIFY(list->state().expanded);
        actions->doAction(QAccessibleActionInterface::toggleAction());  // not one of its own
        QVERIFY(box->view()->isVisible());
        actions->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!box->view()->isVisible());
    }
}

// Qt's open list took the focus from its highlighted entry and called itself focused with it;
// Orca then said the list and not the entry, and found no focused child but the list.
void AccessibilityTest::openListReadByItsEntries() {
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    for (const char* name : {"cmbPipes", "cmbAF"}) {
        auto* box = Control<QComboBox>(*window, name);
        box->setCurrentIndex(2);
        box->setFocus(Qt::TabFocusReason);
        box->showPopup();
        QAbstractItemView* view = box->view();
        QVERIFY(QTest::qWaitFor([view] { return view->isVisible() && view->hasFocus(); }));
        QAccessibleInterface* list = face(view);
        QVERIFY2(dynamic_cast<AccessiblePopupList*>(list), name);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->parent()->object(), box);
        QCOMPARE(face(box)->child(0), list);
        QCOMPARE(list->childCount(), box->count());
        for (int row = 0; row < box->count(); ++row) {
            QAccessibleInterface* entry = list->child(row);
            QCOMPARE(entry->role(), QAccessible::ListItem);
            QCOMPARE(entry->text(QAccessible::Name), box->itemText(row));
            QCOMPARE(entry->parent(), list);
            QCOMPARE(list->indexOfChild(entry), row);
            QCOMPARE(entry->state().focused, row == 2);
            QVERIFY(!entry->state().invisible);
            const QPoint middle = entry->rect().center();
            QCOMPARE(list->childAt(middle.x(), middle.y()), entry);
        }
        QCOMPARE(list->child(box->count()), nullptr);
        // The entry holds the focus, not the list, so a reader looking for the focused
        // object inside the list finds the entry.
        QCOMPARE(list->focusChild(), list->child(2));
        QVERIFY(!list->state().focused);

        // Reported as the focus where Qt reports the list, and once where Qt reported it first.
        BridgeHeard().clear();
        BridgeFocusChildren().clear();
        Deliver(QAccessibleEvent(view, QAccessible::Focus));
        QAccessibleEvent moved(view, QAccessible::Focus);  // the arrows moved the highlight
        moved.setChild(3);
        Deliver(std::move(moved));
        view->setCurrentIndex(view->model()->index(3, 0));
        Deliver(QAccessibleEvent(view, QAccessible::Focus));
        QCOMPARE(BridgeFocusChildren(), (std::vector<int>{2, 3}));

        // Pressed, an entry is chosen as Return chooses it.
        list->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(QTest::qWaitFor([view] { return !view->isVisible(); }));
        QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(box->currentText(), box->itemText(1));
        QVERIFY(list->child(1)->state().invisible);
    }
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
