// The window as it opens: controls, places, captions, lists, fonts, tab order, initial state.

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <span>
#include <string_view>

#include "frame_parts.h"
#include "rules/vocabulary.h"
#include "window/accessible_factory.h"
#include "window_fixture.h"

using namespace tunewell;
using namespace tunewell::testing;

// Checks the window against literal expectations and the rules' tables: each test gets its own
// freshly built window, reads or drives it through the fixture's helpers, and compares. QtTest
// calls init before and cleanup after each test, and for tests with a _data partner once per data
// row, so nothing a test sets in the window reaches the next one. In the data tables for places
// and fonts the row name is also the object name, which the test gets back with currentDataTag.
// ClippedCaptions, further down, does the measuring for both the plain fit test and the one that
// changes the application's fonts first.
class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before any window exists. The font is read after the look is applied, so what
    // cleanup puts back is the font in force for the tests and not the one the application started
    // with.
    void initTestCase() {
        ApplyDialogLook();
        InstallAccessibility();
        dialogFont = QApplication::font();
    }
    // FailOnWarnings comes before the window is built, so that it is already in effect while the
    // constructor runs.
    void init() {
        FailOnWarnings();
        window = std::make_unique<frmCalculator>();
    }
    // Runs after a failed test too. The window goes first, so that putting the font back has no
    // widgets of the old window to reach.
    void cleanup() {
        window.reset();
        QApplication::setFont(dialogFont);  // and drops any class fonts a test set
    }

    void windowItself();
    void controlPlaces_data();
    void controlPlaces();
    void captions();
    void lists();
    void fonts_data();
    void fonts();
    void tabOrder();
    void initialState();
    void optionGroupsAreExclusiveWithinTheirFrameOnly();
    void readsTheWindowIntoASetup();
    void captionsFitTheirRoom();
    void fontsHoldAgainstTheDesktop_data();
    void fontsHoldAgainstTheDesktop();
    void controlsAreNamedForScreenReaders();
    void clientAreaInDevicePixels();
    void fontSetIsTheOneAsked();

private:
    // Null between tests: init fills it and cleanup empties it. Tests reach it without a check,
    // since init has always run by then.
    std::unique_ptr<frmCalculator> window;
    // The application font as it stood at the end of initTestCase. Only cleanup uses it, to undo
    // what fontsHoldAgainstTheDesktop sets.
    QFont dialogFont;
};

// Equal minimum and maximum sizes are what keep the window from being resized, so all three sizes
// must change together if the client area ever does.
void LayoutTest::windowItself() {
    QCOMPARE(window->objectName(), QStringLiteral("frmCalculator"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Tunewell for Triumphs"));
    QCOMPARE(window->size(), QSize(680, 403));
    QCOMPARE(window->minimumSize(), QSize(680, 403));
    QCOMPARE(window->maximumSize(), QSize(680, 403));
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
    // Qt turns autoDefault on by itself for push buttons inside a dialog, and such a button can be
    // pressed by Enter typed in another control. Both properties therefore have to be off on every
    // button.
    for (auto* button : window->findChildren<QPushButton*>()) {
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
    }
}

void LayoutTest::controlPlaces_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");

    struct Row {
        const char* name;
        const char* kind;
        const char* parent;
        QRect geometry;
    };
    // Geometry is relative to the parent named in the row. Option1_3 at (8, 88) in FraGuts at (16,
    // 104) thus stands at (24, 192) in the window, and its lower edge, 88 + 25 = 113, stays within
    // the frame's height of 121. Moving a frame changes only the frame's row, not those of its
    // buttons.
    const Row rows[] = {
        {"lblDirections", "QLabel", "frmCalculator", {24, 16, 393, 25}},
        {"lblPipes", "QLabel", "frmCalculator", {16, 56, 121, 17}},
        {"cmbPipes", "QComboBox", "frmCalculator", {16, 72, 121, 21}},
        {"lblAirFilter", "QLabel", "frmCalculator", {184, 48, 169, 17}},
        {"cmbAF", "QComboBox", "frmCalculator", {168, 72, 201, 21}},
        {"chkDrilled", "QCheckBox", "frmCalculator", {192, 104, 193, 25}},
        {"FraGuts", "QGroupBox", "frmCalculator", {16, 104, 169, 121}},
        {"fraNeedles", "QGroupBox", "frmCalculator", {200, 144, 121, 81}},
        {"fraPilots", "QGroupBox", "frmCalculator", {336, 136, 73, 89}},
        {"fraShims", "QGroupBox", "frmCalculator", {424, 136, 113, 89}},
        {"fraElevation", "QGroupBox", "frmCalculator", {560, 24, 105, 105}},
        {"frmSnorkels", "QGroupBox", "frmCalculator", {424, 24, 121, 105}},
        {"lblJets", "QLabel", "frmCalculator", {104, 256, 225, 25}},
        {"txtJets", "QLineEdit", "frmCalculator", {168, 288, 105, 41}},
        {"cmdReset", "QPushButton", "frmCalculator", {32, 304, 73, 33}},
        {"cmdCalculate", "QPushButton", "frmCalculator", {344, 304, 73, 33}},
        {"Image1", "QLabel", "frmCalculator", {424, 248, 250, 149}},
        {"Option1_0", "QRadioButton", "FraGuts", {8, 16, 57, 25}},
        {"Option1_1", "QRadioButton", "FraGuts", {8, 40, 137, 25}},
        {"Option1_2", "QRadioButton", "FraGuts", {8, 64, 113, 25}},
        {"Option1_3", "QRadioButton", "FraGuts", {8, 88, 121, 25}},
        {"Option2_0", "QRadioButton", "fraNeedles", {16, 16, 89, 17}},
        {"Option2_1", "QRadioButton", "fraNeedles", {16, 32, 89, 17}},
        {"Option2_2", "QRadioButton", "fraNeedles", {16, 48, 89, 17}},
        {"Option3_0", "QRadioButton", "fraPilots", {16, 24, 49, 17}},
        {"Option3_1", "QRadioButton", "fraPilots", {16, 40, 49, 17}},
        {"Option3_2", "QRadioButton", "fraPilots", {16, 56, 49, 17}},
        {"Option4_0", "QRadioButton", "fraShims", {8, 24, 73, 17}},
        {"Option4_1", "QRadioButton", "fraShims", {8, 40, 73, 17}},
        {"Option4_2", "QRadioButton", "fraShims", {8, 56, 73, 17}},
        {"Option5_0", "QRadioButton", "fraElevation", {8, 16, 73, 17}},
        {"Option5_1", "QRadioButton", "fraElevation", {8, 32, 73, 17}},
        {"Option5_2", "QRadioButton", "fraElevation", {8, 48, 73, 17}},
        {"Option5_3", "QRadioButton", "fraElevation", {8, 64, 73, 17}},
        {"Option5_4", "QRadioButton", "fraElevation", {8, 80, 73, 17}},
        {"Option6_0", "QRadioButton", "frmSnorkels", {8, 24, 105, 17}},
        {"Option6_1", "QRadioButton", "frmSnorkels", {8, 48, 105, 17}},
        {"Option6_2", "QRadioButton", "frmSnorkels", {8, 72, 105, 17}},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.kind) << QString::fromLatin1(row.parent) << row.geometry;
}

void LayoutTest::controlPlaces() {
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    const QWidget* control = Control(*window, QTest::currentDataTag());
    // Promoted classes count as the Qt class they extend.
    QVERIFY2(control->inherits(kind.toLatin1().constData()), control->metaObject()->className());
    // The same numbers mean another place under another parent, so the parent is checked along
    // with the geometry.
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
}

// Labels, titles and the two push buttons are compared with words written out here, so a change of
// wording has to be made here as well. The check box and the option buttons are compared with the
// rules' tables instead and follow those without an edit.
void LayoutTest::captions() {
    const std::pair<const char*, QString> texts[] = {
        {"lblDirections", QStringLiteral("Select the values for your desired setup")},
        {"lblPipes", QStringLiteral("Brand of Pipes")},
        {"lblAirFilter", QStringLiteral("Type of Air Filtration")},
        {"lblJets", QStringLiteral("Recommended Main Jet Size")},
    };
    for (const auto& [name, text] : texts) QCOMPARE(Control<QLabel>(*window, name)->text(), text);

    // Compared exactly, the two spaces in "Average  Elevation" included.
    const std::pair<const char*, QString> titles[] = {
        {"FraGuts", QStringLiteral("Condition of Stock/TOR Pipes")},
        {"fraNeedles", QStringLiteral("Needles")},
        {"fraPilots", QStringLiteral("Pilot Jets")},
        {"fraShims", QStringLiteral("Needle Shims-5mm")},
        {"fraElevation", QStringLiteral("Average  Elevation")},
        {"frmSnorkels", QStringLiteral("Snorkels")},
    };
    for (const auto& [name, title] : titles) QCOMPARE(Control<QGroupBox>(*window, name)->title(), title);

    QCOMPARE(Control<QAbstractButton>(*window, "chkDrilled")->text(), QString::fromUtf8(kAirboxDrilled.caption));
    QCOMPARE(Control<QAbstractButton>(*window, "cmdCalculate")->text(), QStringLiteral("Calculate"));
    QCOMPARE(Control<QAbstractButton>(*window, "cmdReset")->text(), QStringLiteral("Reset"));

    // Each group shows its choices from the rules' tables, by index: the ids are what the
    // rules receive, so a caption on the wrong button would compute another choice.
    for (int group = 1; group <= 6; ++group) {
        const std::span<const Choice> choices = ChoicesOfGroup(group);
        // The counts are compared first: the loop below walks the table only, and would not notice
        // a button left over beyond its end.
        QCOMPARE(static_cast<std::size_t>(Group(*window, group)->buttons().size()), choices.size());
        for (int index = 0; index < static_cast<int>(choices.size()); ++index) {
            QAbstractButton* button = Option(*window, group, index);
            // Has to stand before the comparisons that dereference the button; a failed QVERIFY2
            // returns from the test at once.
            QVERIFY2(button, qPrintable(QStringLiteral("Option%1 has no id %2").arg(group).arg(index)));
            // Ties the id in the button group to the object name: id 3 in group 1 must be
            // Option1_3. Tests that go by name and tests that go by id then mean the same button.
            QCOMPARE(button->objectName(), QStringLiteral("Option%1_%2").arg(group).arg(index));
            QCOMPARE(button->text(), QString::fromUtf8(choices[static_cast<std::size_t>(index)].caption));
        }
    }
}

void LayoutTest::lists() {
    // Generic over the row type, so that it serves both tables; it needs only a text member in
    // UTF-8.
    auto textsOf = [](const auto& rows) {
        QStringList texts;
        for (const auto& row : rows) texts << QString::fromUtf8(row.text);
        return texts;
    };
    const std::pair<const char*, QStringList> boxes[] = {{"cmbPipes", textsOf(kPipeBrands)},
                                                         {"cmbAF", textsOf(kAirFilters)}};
    for (const auto& [name, expected] : boxes) {
        auto* box = Control<QComboBox>(*window, name);
        QStringList actual;
        for (int i = 0; i < box->count(); ++i) actual << box->itemText(i);
        // Compares order as well as content, since other tests pick an entry by its index.
        QCOMPARE(actual, expected);
        QVERIFY(box->isEditable());
        // With Qt's default policy, Enter in the edit field would add the typed text to the list.
        QCOMPARE(box->insertPolicy(), QComboBox::NoInsert);
        QVERIFY2(!box->completer(), "completion would rewrite typed text");
    }
}

// The labels and the result box have sizes of their own, in bold; the plain controls share the
// dialog font's size. A row here needs only an object name, as for controlPlaces.
void LayoutTest::fonts_data() {
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::newRow("lblDirections") << 12.0 << true;
    QTest::newRow("lblPipes") << 9.75 << true;
    QTest::newRow("lblAirFilter") << 9.75 << true;
    QTest::newRow("lblJets") << 9.75 << true;
    QTest::newRow("txtJets") << 24.0 << true;
    for (const char* plain : {"cmbPipes", "cmbAF", "chkDrilled", "FraGuts", "fraElevation", "Option1_3", "Option5_1",
                              "cmdCalculate", "cmdReset"})
        QTest::newRow(plain) << kDialogFontPoints << false;
}

void LayoutTest::fonts() {
    QFETCH(double, points);
    QFETCH(bool, bold);
    const QFont font = Control(*window, QTest::currentDataTag())->font();
    // family() returns the name that was asked for, whether or not such a font is installed. That
    // the right one is drawn shows only in the QFontInfo check below.
    QCOMPARE(font.family(), QString::fromLatin1(kDialogFontFamily));
    QCOMPARE(font.pointSizeF(), points);
    QCOMPARE(font.bold(), bold);
    // The family actually drawn is the built-in substitute, not whatever the system falls back to.
    const QString drawn = QFontInfo(font).family();
    QVERIFY2(drawn == QString::fromLatin1(kDialogFontSubstitute),
             qPrintable(QStringLiteral("%1 is drawn in %2").arg(QLatin1String(QTest::currentDataTag()), drawn)));
}

// Builds the expected order from the tables' sizes, then walks the window's real focus chain once
// round and compares the names. With four buttons in group 1 and seventeen in groups 2 to 6, as
// placed in controlPlaces_data, the list has 3 + 4 + 3 + 17 = 27 names.
void LayoutTest::tabOrder() {
    QStringList expected{QStringLiteral("cmdCalculate"), QStringLiteral("cmdReset"), QStringLiteral("cmbPipes")};
    auto addGroup = [&](int group) {
        for (std::size_t i = 0; i < ChoicesOfGroup(group).size(); ++i)
            expected << QStringLiteral("Option%1_%2").arg(group).arg(i);
    };
    // Group 1 comes between the two combo boxes, with the result box after it; the other five
    // groups follow in number order at the end.
    addGroup(1);
    expected << QStringLiteral("txtJets") << QStringLiteral("cmbAF") << QStringLiteral("chkDrilled");
    for (int group = 2; group <= 6; ++group) addGroup(group);

    QStringList actual;
    const QWidget* first = Control(*window, "cmdCalculate");
    const QWidget* widget = first;
    // The chain is a ring, so the walk ends when it is back at cmdCalculate; the test stands at
    // the bottom because it starts there too. The limit on the size stops it once there is one
    // name too many, which is enough for the comparison to fail and show where.
    do {
        // The edit field inside an editable combo box is in the chain as a widget of its own and
        // would appear as an extra entry. A widget without a parent gives a null cast and so
        // counts as no part of a combo.
        const bool partOfCombo = qobject_cast<const QComboBox*>(widget->parentWidget());
        // Any control that takes the focus: a radio group lends its one tab stop to a single
        // button at a time, but each button keeps its place in the chain.
        if (widget->focusPolicy() != Qt::NoFocus && !partOfCombo) actual << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != first && actual.size() <= expected.size());
    QCOMPARE(actual, expected);

    for (const char* name : {"lblDirections", "lblPipes", "lblJets", "Image1", "FraGuts", "fraElevation"})
        QVERIFY2(!(Control(*window, name)->focusPolicy() & Qt::TabFocus), name);
}

void LayoutTest::initialState() {
    for (int group = 1; group <= 6; ++group) QCOMPARE(Group(*window, group)->checkedId(), 0);
    QVERIFY(!Control<QAbstractButton>(*window, "chkDrilled")->isChecked());
    QCOMPARE(Control<QComboBox>(*window, "cmbPipes")->currentText(), QString());
    QCOMPARE(Control<QComboBox>(*window, "cmbAF")->currentText(), QString());
    // Nothing has been clicked yet: the result box already shows 120, the figure the additions
    // start from.
    QCOMPARE(Result(*window), QStringLiteral("120"));
    QCOMPARE(window->readSetup(), JetSetup{});

    const auto* picture = Control<QLabel>(*window, "Image1");
    // Unscaled, the picture is drawn at its own logical size, which must therefore equal the 250
    // by 149 of the label.
    QVERIFY(!picture->hasScaledContents());
    const QPixmap pixmap = picture->pixmap();
    QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(250, 149));
    // On a high-dpi screen the picture is a sharp one, not the small one scaled up: 2x up to
    // scale 2, 3x above.
    const qreal scale = window->devicePixelRatioF();
    // At scale 1 the picture has 250x149 pixels; at 1.25 and at 2 it is the 2x one with 500x298;
    // at 2.5 the 3x one with 750x447. The logical size checked above is the same in each case.
    const qreal expectedRatio = scale > 2 ? 3 : scale > 1 ? 2 : 1;
    QCOMPARE(pixmap.devicePixelRatio(), expectedRatio);
    QCOMPARE(pixmap.size(), QSize(250, 149) * expectedRatio);
}

void LayoutTest::optionGroupsAreExclusiveWithinTheirFrameOnly() {
    // If the groups were not separate, the click in group 1 below would clear this choice.
    Option(*window, 2, 1)->setChecked(true);  // something selected elsewhere first
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QAbstractButton* allRemoved = Option(*window, 1, 3);
    QTest::mouseClick(allRemoved, Qt::LeftButton);
    QVERIFY(allRemoved->isChecked());
    QVERIFY(!Option(*window, 1, 0)->isChecked());
    // Indexed by group - 1: the 3 is the click, the 1 is the choice made beforehand, and the zeros
    // are the groups nobody touched.
    const int expected[] = {3, 1, 0, 0, 0, 0};
    for (int group = 1; group <= 6; ++group) QCOMPARE(Group(*window, group)->checkedId(), expected[group - 1]);
    for (int group = 1; group <= 6; ++group) QVERIFY(Group(*window, group)->exclusive());
}

// Sets every control to something other than its opening state, so that one left unread would show
// up as a default in the setup. One combo box takes a list entry and the other takes typed text,
// as both routes have to reach the same fields.
void LayoutTest::readsTheWindowIntoASetup() {
    auto* pipes = Control<QComboBox>(*window, "cmbPipes");
    auto* filter = Control<QComboBox>(*window, "cmbAF");
    pipes->setCurrentIndex(1);
    filter->setEditText(QStringLiteral("My own filter "));
    Control<QAbstractButton>(*window, "chkDrilled")->setChecked(true);
    // Each id must come out as the enumerator expected below: 2 in group 1 as TwoBafflesDrilled, 4
    // in group 5 as Above4000.
    Option(*window, 1, 2)->setChecked(true);
    Option(*window, 2, 2)->setChecked(true);
    Option(*window, 3, 1)->setChecked(true);
    Option(*window, 4, 2)->setChecked(true);
    Option(*window, 5, 4)->setChecked(true);
    Option(*window, 6, 1)->setChecked(true);

    JetSetup expected;
    expected.pipes = "TOR";
    expected.pipeCondition = PipeCondition::TwoBafflesDrilled;
    expected.airFilter = "My own filter ";  // typed text is passed on exactly, trailing space too
    expected.airboxDrilled = true;
    expected.snorkels = Snorkels::TopRemoved;
    expected.needles = Needles::Thruxton;
    expected.pilotJets = PilotJets::Size45;
    expected.needleShims = NeedleShims::Two;
    expected.elevation = Elevation::Above4000;
    QCOMPARE(window->readSetup(), expected);

    // Text outside the list goes through as UTF-8: the one character U+00E4 becomes the two bytes
    // C3 A4, and the ampersand stays as typed.
    pipes->setEditText(QStringLiteral("K\u00e4se & Co"));
    QCOMPARE(window->readSetup().pipes, std::string("K\xc3\xa4se & Co"));
}

// Measures each caption as the style paints it, indicator included, against its control.
// Size hints overstate the need by the 4 px they keep for a focus frame around the caption;
// what matters is that the caption and its focus frame are drawn inside the control.
namespace {

// Gives one line for each caption that does not fit, and an empty list if all do. It collects
// instead of stopping at the first, so that one run with a new font shows everything that needs
// moving. It changes nothing in the window, so it can be called in any state.
QStringList ClippedCaptions(const QWidget& window) {
    QStringList clipped;
    // Names the family really drawn, since whether a caption fits depends on that and not on the
    // family asked for.
    auto fail = [&](const QWidget* widget, const QString& what) {
        clipped << QStringLiteral("%1 (%2) %3").arg(widget->objectName(), QFontInfo(widget->font()).family(), what);
    };
    // The ink of the text's lines, as drawn: widest line, and the lines' heights with leading between.
    auto checkText = [&](const QWidget* widget, const QString& text, QRect room) {
        const QFontMetricsF metrics(widget->font());
        const QStringList lines = text.split(QLatin1Char('\n'));
        qreal width = 0;
        for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
        // Leading lies only between lines, hence one less than there are lines: two lines of
        // height 14 with a leading of 1 need 2 * 14 + 1 = 29 pixels.
        const qreal height = static_cast<qreal>(lines.size()) * metrics.height() +
                             static_cast<qreal>(lines.size() - 1) * metrics.leading();
        if (width > room.width() || height > room.height())
            fail(widget,
                 QStringLiteral("needs %1x%2, has %3x%4").arg(width).arg(height).arg(room.width()).arg(room.height()));
    };
    // Both rectangles must be in the widget's own pixels. Touching the edge counts as inside.
    auto checkInside = [&](const QWidget* widget, const char* part, QRect rect, QRect room) {
        if (!room.contains(rect)) fail(widget, QStringLiteral("%1 falls outside").arg(QLatin1String(part)));
    };

    struct Parts {
        QStyle::SubElement contents, focus, indicator;
    };
    // Takes the text apart from the button because the check box's caption is measured with its
    // line break in, which button->text() does not have.
    auto checkButton = [&](const QAbstractButton* button, Parts parts, const QString& shownText) {
        QStyleOptionButton option;
        option.initFrom(button);
        // initFrom copies state, rectangle, palette and font metrics but no caption, so the text
        // has to be put in by hand.
        option.text = shownText;
        const QStyle* style = button->style();
        const QRect contents = style->subElementRect(parts.contents, &option, button);
        const QRect indicator = style->subElementRect(parts.indicator, &option, button);
        checkText(button, shownText, contents);
        checkInside(button, "contents", contents, button->rect());
        checkInside(button, "focus frame", style->subElementRect(parts.focus, &option, button), button->rect());
        checkInside(button, "indicator", indicator, button->rect());
        // right() is the last pixel column inside a QRect. An indicator 13 wide at 0 ends at
        // column 12: contents starting at 13 pass, contents starting at 12 share a column and
        // fail. This takes the indicator to be on the left.
        if (indicator.right() >= contents.left()) fail(button, QStringLiteral("overlaps its indicator"));
    };

    const Parts radio{QStyle::SE_RadioButtonContents, QStyle::SE_RadioButtonFocusRect, QStyle::SE_RadioButtonIndicator};
    for (const QRadioButton* button : window.findChildren<QRadioButton*>()) checkButton(button, radio, button->text());

    // The check box's caption takes two lines, as the style wraps it.
    const auto* drilled = Control<QCheckBox>(window, "chkDrilled");
    const Parts checkBox{QStyle::SE_CheckBoxContents, QStyle::SE_CheckBoxFocusRect, QStyle::SE_CheckBoxIndicator};
    // Needed only for the width the caption may take, which must be known before the text can be
    // wrapped; checkButton makes its own option later, with the wrapped text.
    QStyleOptionButton drilledOption;
    drilledOption.initFrom(drilled);
    const int textWidth =
        drilled->style()->subElementRect(QStyle::SE_CheckBoxContents, &drilledOption, drilled).width();
    const QString wrapped = WrapAtSpaces(drilled->text(), drilled->fontMetrics(), textWidth);
    // Pins the place of the break as well as the fit, as a wider font could move a word to the
    // next line and still stay inside the control.
    if (wrapped != QStringLiteral("Drilled Bottom of Airbox\n(Non-Vorne/Tull)"))
        fail(drilled, QStringLiteral("wraps as \"%1\"").arg(wrapped));
    checkButton(drilled, checkBox, wrapped);

    // Labels without text, such as one that shows a pixmap, have no caption to measure.
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (!label->text().isEmpty()) checkText(label, label->text(), label->contentsRect());

    for (const QGroupBox* frame : window.findChildren<QGroupBox*>()) {
        const QRect label = FramePart(*frame, QStyle::SC_GroupBoxLabel);
        checkText(frame, frame->title(), label);
        checkInside(frame, "caption", label, frame->rect());
        // The caption's rectangle and a child's geometry are both in the frame's coordinates,
        // which holds for the option buttons because they are direct children. Option1_0 starts at
        // y = 16, so a caption above it has to end before that row.
        for (const QWidget* child : frame->findChildren<QWidget*>())
            if (child->geometry().intersects(label)) fail(child, QStringLiteral("covers its frame's caption"));
    }

    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        // The margin comes off on all four sides: with a margin of 4, a 73x33 button leaves 65x25
        // for its text.
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin);
        checkText(button, button->text(), button->rect().adjusted(margin, margin, -margin, -margin));
    }

    // The result box must show the widest size the rules can give.
    auto* result = Control<QLineEdit>(window, "txtJets");
    const int frameWidth = result->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // The text is only measured, never put in the box; checkText needs just the widget's font,
    // here the 24 point bold. With a frame width of 2, the 105x41 box leaves 105 - 8 = 97 by 41 -
    // 4 = 37.
    checkText(result, QStringLiteral("155.5"),
              result->rect().adjusted(frameWidth + 2, frameWidth, -frameWidth - 2, -frameWidth));

    return clipped;
}

}  // namespace

// Measures the window before it is ever shown, with the fonts it was built with.
void LayoutTest::captionsFitTheirRoom() {
    const QStringList clipped = ClippedCaptions(*window);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
}

// What desktops do to fonts once the window is up: a platform theme sets the application font
// from its own settings after start-up (qt6ct does, once the event loop runs), or gives fonts to
// widget classes; either may carry any attribute.
void LayoutTest::fontsHoldAgainstTheDesktop_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QStringList>("classes");  // none: the application font

    const QFont large(QStringLiteral("DejaVu Sans"), 14);
    // Qt merges fonts attribute by attribute: whatever a widget's font leaves unset is taken from
    // the application's. A font that differs in size alone would miss an attribute the window
    // forgot to fix, so this one sets many.
    QFont odd(QStringLiteral("DejaVu Serif"), 11);
    odd.setWeight(QFont::DemiBold);
    odd.setItalic(true);
    odd.setUnderline(true);
    odd.setStretch(QFont::Expanded);
    odd.setLetterSpacing(QFont::PercentageSpacing, 120);
    odd.setWordSpacing(4);
    odd.setCapitalization(QFont::AllUppercase);
    odd.setKerning(false);
    odd.setHintingPreference(QFont::PreferFullHinting);
    odd.setStyleStrategy(QFont::NoAntialias);

    QTest::newRow("application font, larger") << large << QStringList();
    QTest::newRow("application font, every attribute") << odd << QStringList();
    // Some of the classes Qt gives a platform theme's fonts to.
    QTest::newRow("class fonts") << large
                                 << QStringList{QStringLiteral("QLabel"),         QStringLiteral("QPushButton"),
                                                QStringLiteral("QCheckBox"),      QStringLiteral("QRadioButton"),
                                                QStringLiteral("QGroupBox"),      QStringLiteral("QComboMenuItem"),
                                                QStringLiteral("QComboLineEdit"), QStringLiteral("QAbstractItemView"),
                                                QStringLiteral("QListView"),      QStringLiteral("QToolButton")};
}

void LayoutTest::fontsHoldAgainstTheDesktop() {
    QFETCH(QFont, font);
    QFETCH(QStringList, classes);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Takes in the widgets Qt makes itself, such as the combo boxes' edit fields; findChildren
    // leaves out the window, which is added after it.
    QWidgetList widgets = window->findChildren<QWidget*>();
    widgets << window.get();
    QList<QFont> before;
    // Taken once the window is up, so that the comparison shows only what the font change does.
    // The list runs parallel to widgets, by index.
    for (const QWidget* widget : widgets) before << widget->font();

    // Either this or the loop after it acts: with no class names the loop has nothing to go
    // through, and with some the general application font is left alone.
    if (classes.isEmpty()) QApplication::setFont(font);
    for (const QString& name : classes) QApplication::setFont(font, name.toLatin1().constData());
    // Lets events posted by the font change arrive before the fonts are read again.
    QCoreApplication::processEvents();

    for (qsizetype i = 0; i < widgets.size(); ++i)
        QVERIFY2(widgets[i]->font() == before[i],
                 qPrintable(QStringLiteral("%1 (%2) has taken %3")
                                .arg(widgets[i]->objectName(), QLatin1String(widgets[i]->metaObject()->className()),
                                     widgets[i]->font().toString())));
    // Measured again, since sizes the style takes from elsewhere could shift even where each
    // widget has kept its font.
    const QStringList clipped = ClippedCaptions(*window);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
}

void LayoutTest::controlsAreNamedForScreenReaders() {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // A widget without an accessible interface gives an empty name, which fails the comparisons
    // with real captions instead of crashing.
    auto nameOf = [](QWidget* widget) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face ? face->text(QAccessible::Name) : QString();
    };
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window.get());
    QCOMPARE(top->role(), QAccessible::Window);
    QCOMPARE(top->text(QAccessible::Name), QStringLiteral("Tunewell for Triumphs"));
    QCOMPARE(nameOf(Control(*window, "cmdCalculate")), QStringLiteral("Calculate"));
    QCOMPARE(nameOf(Control(*window, "Option1_3")), QStringLiteral("All Baffles Removed"));
    // Spoken as one line: the break the style paints into this caption is not part of its name.
    QCOMPARE(nameOf(Control(*window, "chkDrilled")), QStringLiteral("Drilled Bottom of Airbox (Non-Vorne/Tull)"));
    QCOMPARE(nameOf(Control(*window, "fraElevation")), QStringLiteral("Average  Elevation"));
    // The result box is named after its label, not after the figure it shows.
    QCOMPARE(nameOf(Control(*window, "txtJets")), QStringLiteral("Recommended Main Jet Size"));

    // A combo box is named through the label that describes it.
    const std::pair<const char*, const char*> labelled[] = {
        {"cmbPipes", "lblPipes"}, {"cmbAF", "lblAirFilter"}, {"txtJets", "lblJets"}};
    for (const auto& [controlName, labelName] : labelled) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(Control(*window, controlName));
        QVERIFY(control);
        bool found = false;
        // relations() with this filter lists the objects that label the control; one of them has
        // to be the label named in the row. The buddy check below looks at the same tie from the
        // label's side.
        for (const auto& [other, relation] : control->relations(QAccessible::Label))
            found = found || (other->object() == Control(*window, labelName));
        QVERIFY2(found, controlName);
        QCOMPARE(Control<QLabel>(*window, labelName)->buddy(), Control(*window, controlName));
        // Its edit field has no name of its own: a screen reader reads an empty field by its
        // name, and would speak the box's label twice.
        if (auto* box = qobject_cast<QComboBox*>(Control(*window, controlName)))
            QCOMPARE(nameOf(box->lineEdit()), QString());
    }
}

// The buffer the window is drawn into and shown from, in device pixels: the client area at the
// screen's scale, rounded as Qt rounds window geometry.
void LayoutTest::clientAreaInDevicePixels() {
    // The backing store is looked at only once the window is exposed, when it has been sized and
    // drawn into.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const qreal scale = window->devicePixelRatioF();
    const QPaintDevice* shown = window->backingStore()->paintDevice();
    // At a scale of 1.25 this is 850 by 504, as 403 * 1.25 = 503.75 rounds up.
    QCOMPARE(QSize(shown->width(), shown->height()), QSize(qRound(680 * scale), qRound(403 * scale)));
}

// The font-set runs name a family their set offers (tests/window/CMakeLists.txt), so that a
// wrong folder cannot pass for a set and leave the window tested against no fonts.
void LayoutTest::fontSetIsTheOneAsked() {
    // Without the variable the test is skipped rather than passed, so the output tells an ordinary
    // run from one with a font set.
    const QString family = qEnvironmentVariable("TUNEWELL_TEST_FONTS");
    if (family.isEmpty()) QSKIP("no font set named");
    QVERIFY2(QFontDatabase::hasFamily(family), qPrintable(QStringLiteral("the font set lacks %1").arg(family)));
}

// Makes a full QApplication before the first test, which the widgets and the call to
// QApplication::font() in initTestCase need.
QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
