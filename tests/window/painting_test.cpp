// What the window really paints, read back from its pixels: faults a setter would not show,
// such as a caption the style no longer draws or a text that lost its centring.

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

#include <vector>

#include "window/contrast.h"

#include "frame_parts.h"
#include "user.h"
#include "window_fixture.h"

using namespace tunewell;
using namespace tunewell::testing;

namespace {

// The widget as drawn, in device pixels, with a rect of it in widget coordinates converted.
struct Drawn {
    QImage image;
    qreal ratio;

    explicit Drawn(QWidget* widget) {
        const QPixmap pixmap = widget->grab();
        image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
        ratio = pixmap.devicePixelRatio();
    }

    QRect device(const QRect& logical) const {
        return QRect(QPoint(qRound(logical.left() * ratio), qRound(logical.top() * ratio)),
                     QPoint(qRound((logical.right() + 1) * ratio) - 1, qRound((logical.bottom() + 1) * ratio) - 1))
            .intersected(image.rect());
    }

    // Pixels far from the background colour: text, lines, indicators.
    bool ink(int x, int y, QColor background) const {
        const QColor c = image.pixelColor(x, y);
        const int distance = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                             std::abs(c.blue() - background.blue());
        return distance > 120;
    }

    // The bounding box of the ink inside area (device pixels); null when there is none.
    QRect inkBounds(const QRect& area, QColor background) const {
        QRect bounds;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (ink(x, y, background)) bounds |= QRect(x, y, 1, 1);
        return bounds;
    }

    // The bands of rows that hold ink, top to bottom, as [first, last] pairs.
    std::vector<std::pair<int, int>> inkRows(const QRect& area, QColor background) const {
        std::vector<std::pair<int, int>> bands;
        bool inBand = false;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            bool any = false;
            for (int x = area.left(); x <= area.right() && !any; ++x) any = ink(x, y, background);
            if (any && !inBand) bands.push_back({y, y});
            if (any) bands.back().second = y;
            inBand = any;
        }
        return bands;
    }
};

QString Describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

class PaintingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ApplyDialogLook(); }
    void init() { ShowFreshWindow(window); }
    void cleanup() { window.reset(); }

    void resultIsCentredInItsBox_data();
    void resultIsCentredInItsBox();
    void checkBoxCaptionIsDrawnOnTwoLines();
    void frameCaptionsAreDrawnOnTheirTopLine();
    void listsShowEveryEntryWithoutScrolling_data();
    void listsShowEveryEntryWithoutScrolling();
    void checkedDotIsPlainToSee();
    void pressedIndicatorIsShadedLightly();

private:
    std::unique_ptr<frmCalculator> window;
};

void PaintingTest::resultIsCentredInItsBox_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("base") << QStringLiteral("120");
    QTest::newRow("half size") << QStringLiteral("117.5");
}

void PaintingTest::resultIsCentredInItsBox() {
    QFETCH(QString, text);
    auto* result = Control<QLineEdit>(*window, "txtJets");
    result->setText(text);
    Control(*window, "cmdCalculate")->setFocus();  // no text cursor in the picture
    const Drawn drawn(result);
    const int frame = result->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, result);
    const QRect inside = drawn.device(result->rect().adjusted(frame + 1, frame + 1, -frame - 1, -frame - 1));
    const QRect ink = drawn.inkBounds(inside, result->palette().color(QPalette::Base));
    QVERIFY2(!ink.isNull(), "the result box shows no text");
    const int leftGap = ink.left() - inside.left(), rightGap = inside.right() - ink.right();
    const int topGap = ink.top() - inside.top(), bottomGap = inside.bottom() - ink.bottom();
    const QString where = QStringLiteral("ink %1 in %2").arg(Describe(ink), Describe(inside));
    QVERIFY2(std::abs(leftGap - rightGap) <= qCeil(2 * drawn.ratio),
             qPrintable(QStringLiteral("not centred across: ") + where));
    QVERIFY2(std::abs(topGap - bottomGap) <= qCeil(6 * drawn.ratio),
             qPrintable(QStringLiteral("not centred down: ") + where));
}

void PaintingTest::checkBoxCaptionIsDrawnOnTwoLines() {
    auto* drilled = Control<QCheckBox>(*window, "chkDrilled");
    QStyleOptionButton option;
    option.initFrom(drilled);
    const QRect contents = drilled->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, drilled);
    const Drawn drawn(drilled);
    const QRect area = drawn.device(contents);
    const QColor background = drilled->palette().color(QPalette::Window);
    const auto bands = drawn.inkRows(area, background);
    QVERIFY2(bands.size() == 2,
             qPrintable(QStringLiteral("the caption is drawn in %1 band(s) of ink").arg(bands.size())));
    const QRect ink = drawn.inkBounds(area, background);
    QVERIFY2(
        ink.right() < area.right() && ink.top() > area.top() && ink.bottom() < area.bottom(),
        qPrintable(QStringLiteral("the caption's ink %1 reaches the edge of %2").arg(Describe(ink), Describe(area))));
}

void PaintingTest::frameCaptionsAreDrawnOnTheirTopLine() {
    const auto frames = window->findChildren<QGroupBox*>();
    QCOMPARE(frames.size(), 6);
    for (QGroupBox* frame : frames) {
        const QRect label = FramePart(*frame, QStyle::SC_GroupBoxLabel);
        const QRect line = FramePart(*frame, QStyle::SC_GroupBoxFrame);
        const Drawn drawn(frame);
        const QColor background = frame->palette().color(QPalette::Window);
        const QRect ink = drawn.inkBounds(drawn.device(label), background);
        const QString name = frame->objectName();
        QVERIFY2(!ink.isNull(), qPrintable(name + QStringLiteral(": no caption drawn in ") + Describe(label)));
        // On the top line: the caption's ink spans the row the frame's top edge is drawn on.
        const int edge = drawn.device(QRect(line.topLeft(), QSize(1, 1))).top();
        QVERIFY2(
            ink.top() <= edge && ink.bottom() >= edge,
            qPrintable(
                name +
                QStringLiteral(": caption ink %1 is off the frame's top line at %2").arg(Describe(ink)).arg(edge)));
        // The line stops for the caption and runs on beside it: on each side with room for it,
        // clear of the rounded corners. A caption as wide as the frame leaves no room at its
        // right, so its left is the side to look at; an empty strip proves nothing.
        const QRect sides[] = {QRect(QPoint(line.left() + 3, line.top()), QPoint(label.left() - 2, line.top() + 1)),
                               QRect(QPoint(label.right() + 2, line.top()), QPoint(line.right() - 3, line.top() + 1))};
        int looked = 0;
        for (const QRect& side : sides) {
            if (side.width() < 1) continue;
            ++looked;
            QVERIFY2(!drawn.inkBounds(drawn.device(side), background).isNull(),
                     qPrintable(name + QStringLiteral(": no frame line beside the caption in ") + Describe(side)));
        }
        QVERIFY2(looked > 0, qPrintable(name + QStringLiteral(": the caption %1 leaves no top line beside it in %2")
                                                   .arg(Describe(label), Describe(line))));
    }
}

void PaintingTest::listsShowEveryEntryWithoutScrolling_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("cmbPipes") << QStringLiteral("cmbPipes");
    QTest::newRow("cmbAF") << QStringLiteral("cmbAF");
}

void PaintingTest::listsShowEveryEntryWithoutScrolling() {
    QFETCH(QString, box);
    auto* combo = Control<QComboBox>(*window, box.toLatin1().constData());
    combo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(combo, Qt::Key_F4);
    QAbstractItemView* list = combo->view();
    QVERIFY(QTest::qWaitFor([&] { return list->isVisible(); }, 2000));
    const QRect shown = list->viewport()->rect();
    for (int row = 0; row < combo->count(); ++row) {
        const QRect entry = list->visualRect(list->model()->index(row, 0));
        QVERIFY2(shown.contains(entry), qPrintable(QStringLiteral("entry %1 (%2) is at %3, outside the list's %4")
                                                       .arg(row)
                                                       .arg(combo->itemText(row), Describe(entry), Describe(shown))));
    }
    QVERIFY2(list->verticalScrollBar()->maximum() == 0, "the list scrolls");
    QTest::keyClick(list, Qt::Key_Escape);
}

// The dot is what tells the checked choice at a glance: as wide as a third of the ring or more,
// as classic dialogs draw it, and inside the ring, which stays. Read as what checking changes.
void PaintingTest::checkedDotIsPlainToSee() {
    for (const char* name : {"Option2_0", "Option5_0", "Option6_0"}) {
        auto* button = Control<QRadioButton>(*window, name);
        QVERIFY(button->isChecked());
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect indicator = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
        const Drawn checked(button);
        button->group()->setExclusive(false);  // the same button, only unchecked
        button->setChecked(false);
        const Drawn unchecked(button);
        button->setChecked(true);
        button->group()->setExclusive(true);
        const QRect area = checked.device(indicator);
        QRect dot;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (checked.ink(x, y, unchecked.image.pixelColor(x, y))) dot |= QRect(x, y, 1, 1);
        const QString where =
            QStringLiteral("%1: dot %2 in %3").arg(QString::fromLatin1(name), Describe(dot), Describe(area));
        QVERIFY2(!dot.isNull(), qPrintable(where));
        QVERIFY2(dot.width() * 3 >= area.width() && dot.height() * 3 >= area.height(), qPrintable(where));
        QVERIFY2(dot.width() * 3 <= area.width() * 2 && area.contains(dot.adjusted(-1, -1, 1, 1)), qPrintable(where));
    }
}

// While the mouse holds an indicator down its field darkens, so that the press shows; lightly,
// so that the ring and the dot to come still stand out from it.
void PaintingTest::pressedIndicatorIsShadedLightly() {
    for (const char* name : {"Option2_1", "chkDrilled"}) {
        auto* button = Control<QAbstractButton>(*window, name);
        QVERIFY(!button->isChecked());
        QStyleOptionButton option;
        option.initFrom(button);
        const bool radio = qobject_cast<QRadioButton*>(button);
        const QRect indicator = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
        const QPoint centre = indicator.center();
        const QColor base = button->palette().color(QPalette::Base);
        const Drawn before(button);
        button->setDown(true);
        const Drawn pressed(button);
        button->setDown(false);
        const QPoint at = pressed.device(QRect(centre, QSize(1, 1))).topLeft();
        const double unpressed = ContrastRatio(before.image.pixel(at), base.rgb());
        const double shade = ContrastRatio(pressed.image.pixel(at), base.rgb());
        const QString what = QStringLiteral("%1: fill %2 pressed, %3 not, on base %4")
                                 .arg(QString::fromLatin1(name), pressed.image.pixelColor(at).name(),
                                      before.image.pixelColor(at).name(), base.name());
        QVERIFY2(unpressed < 1.05, qPrintable(what));
        QVERIFY2(shade >= 1.15 && shade < 2, qPrintable(what));
    }
}

QTEST_MAIN(PaintingTest)
#include "painting_test.moc"
