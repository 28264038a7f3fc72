// The window under light and dark desktop palettes: every caption and the result are painted
// in ink that stands out from what is painted behind them, and the rims and marks that make
// out the controls and their state stand out from what lies beside them.

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <utility>
#include <vector>

#include "frame_parts.h"
#include "non_text_contrast.h"
#include "window/contrast.h"
#include "window_fixture.h"

using namespace tunewell;
using namespace tunewell::testing;

namespace {

// What Qt's GTK 3 theme hands the application under GTK_THEME=Adwaita:dark (Qt 6.4).
QPalette AdwaitaDark() {
    QPalette palette;
    // clang-format off
    const std::pair<QPalette::ColorRole, QRgb> roles[] = {
        {QPalette::WindowText, 0xf0f0f0}, {QPalette::Button, 0x323232},          {QPalette::Light, 0x4b4b4b},
        {QPalette::Midlight, 0x2a2a2a},   {QPalette::Dark, 0x212121},            {QPalette::Mid, 0x262626},
        {QPalette::Text, 0xf0f0f0},       {QPalette::BrightText, 0x4b4b4b},      {QPalette::ButtonText, 0xf0f0f0},
        {QPalette::Base, 0x242424},       {QPalette::Window, 0x323232},          {QPalette::Shadow, 0x191919},
        {QPalette::Highlight, 0x308cc6},  {QPalette::HighlightedText, 0xf0f0f0}, {QPalette::AlternateBase, 0x2b2b2b},
    };
    // clang-format on
    for (const auto& [role, rgb] : roles) palette.setColor(role, QColor(rgb));
    return palette;
}

// Enough pixels of that ink to be strokes of text, not a stray line or dot.
constexpr int kInkPixels = 12;

}  // namespace

class PaletteTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ApplyDialogLook(); }
    void init() { FailOnWarnings(); }
    void cleanup() { QApplication::setPalette(QPalette()); }

    void textStandsOut_data();
    void textStandsOut();
    void controlsStandOut_data() { palettes(); }
    void controlsStandOut();

private:
    static void palettes();
};

void PaletteTest::palettes() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("the style's own") << QApplication::style()->standardPalette();
    QTest::newRow("Adwaita dark") << AdwaitaDark();
    // Fields a shade darker than the window, between it and the ink: a rim that stands out
    // from the window alone would melt into the field it closes in.
    QPalette greyFields = QApplication::style()->standardPalette();
    greyFields.setColor(QPalette::Base, QColor(0xa8, 0xa8, 0xa8));
    QTest::newRow("grey fields") << greyFields;
    QTest::newRow("derived from one dark colour") << QPalette(QColor(0x35, 0x35, 0x35));
    QTest::newRow("derived from a darker one") << QPalette(QColor(0x30, 0x30, 0x30));
}

void PaletteTest::textStandsOut_data() {
    palettes();
}

// Each text's room, as the style lays it out, is read from one picture of the whole window:
// its most common colour is what the text stands on, and enough of its pixels must contrast
// with that to read.
void PaletteTest::textStandsOut() {
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    frmCalculator window;
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), window.size());  // one image pixel per window pixel below

    std::vector<std::pair<const QWidget*, QRect>> rooms;
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (!label->text().isEmpty()) rooms.emplace_back(label, label->contentsRect());
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
        if (qobject_cast<const QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
        rooms.emplace_back(button, button->style()->subElementRect(contents, &option, button));
    }
    for (const QGroupBox* frame : window.findChildren<QGroupBox*>())
        rooms.emplace_back(frame, FramePart(*frame, QStyle::SC_GroupBoxLabel));
    const auto* result = Control<QLineEdit>(window, "txtJets");
    const int frameWidth = result->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    rooms.emplace_back(result, result->rect().adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth));

    QStringList faint;
    for (const auto& [widget, room] : rooms) {
        const QRect area = QRect(widget->mapTo(&window, room.topLeft()), room.size()) & shot.rect();
        QHash<QRgb, int> counts;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) ++counts[shot.pixel(x, y)];
        QRgb behind = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(behind)) behind = it.key();
        int ink = 0;
        QRgb strongest = behind;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (ContrastRatio(it.key(), behind) >= kTextContrast) ink += it.value();
            if (ContrastRatio(it.key(), behind) > ContrastRatio(strongest, behind)) strongest = it.key();
        }
        if (ink < kInkPixels)
            faint << QStringLiteral("%1: %2 px of ink, at best %3 on %4 (contrast %5)")
                         .arg(widget->objectName())
                         .arg(ink)
                         .arg(QColor(strongest).name(), QColor(behind).name())
                         .arg(ContrastRatio(strongest, behind), 0, 'f', 1);
    }
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral("; "))));
}

// The empty and the checked radio buttons and check box, and the rims of the lists and the
// result box, read from one picture of the whole window.
void PaletteTest::controlsStandOut() {
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    frmCalculator window;
    Control<QCheckBox>(window, "chkDrilled")->setChecked(true);
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), window.size());
    auto inWindow = [&](const QWidget* widget, const QRect& rect) {
        return QRect(widget->mapTo(&window, rect.topLeft()), rect.size());
    };

    ContrastReading rings, marks, rims;
    int checked = 0;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        const bool radio = qobject_cast<const QRadioButton*>(button);
        if (!radio && !qobject_cast<const QCheckBox*>(button)) continue;
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect indicator = inWindow(
            button, button->style()->subElementRect(
                        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button));
        ReadRing(shot, button->objectName(), indicator, rings);
        if (!radio) ReadSquare(shot, button->objectName(), indicator, rims);
        if (button->isChecked()) {
            ReadMark(shot, button->objectName(), indicator, marks);
            ++checked;
        }
    }
    QCOMPARE(checked, 7);  // one in each group, and the check box
    for (const char* name : {"cmbPipes", "cmbAF", "txtJets"}) {
        const QWidget* field = Control(window, name);
        ReadRim(shot, QString::fromLatin1(name), inWindow(field->parentWidget(), field->geometry()), rims);
    }
    qInfo("weakest: rings %.2f, marks %.2f, rims %.2f", rings.weakest, marks.weakest, rims.weakest);
    const QStringList faint = rings.faint + marks.faint + rims.faint;
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral("; "))));
}

QTEST_MAIN(PaletteTest)
#include "palette_test.moc"
