#include "window/dialog_look.h"

#include <QApplication>
#include <QByteArray>
#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <qdrawutil.h>
#include <QRegion>
#include <QProxyStyle>
#include <QResource>
#include <QStringList>
#include <QStyleFactory>
#include <QStyleOption>

namespace tunewell {
namespace {

class DialogStyle final : public QProxyStyle {
public:
    explicit DialogStyle(QStyle* base) : QProxyStyle(base) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
        // Classic dialogs sit the caption close to its indicator; Fusion's wider gap would
        // push the longer captions past the room their buttons have.
        case PM_RadioButtonLabelSpacing:
        case PM_CheckBoxLabelSpacing:
            return 3;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_CheckBoxLabel || !button || button->text.isEmpty()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // A caption longer than its box takes more lines, as classic check boxes do.
        int alignment = static_cast<int>(visualAlignment(button->direction, Qt::AlignLeft | Qt::AlignVCenter));
        alignment |= Qt::TextShowMnemonic;
        if (!proxy()->styleHint(SH_UnderlineShortcut, button, widget)) alignment |= Qt::TextHideMnemonic;
        const QString lines = WrapAtSpaces(button->text, button->fontMetrics, button->rect.width());
        QRect room = button->rect;
        // Centring line boxes leaves the room above the first line's capitals at the top and
        // none below the last line's descenders, which two lines in the box would then touch:
        // lift them by half that room, so the ink itself is centred.
        if (lines.contains(QLatin1Char('\n')))
            room.translate(0, -(button->fontMetrics.ascent() - button->fontMetrics.capHeight()) / 2);
        proxy()->drawItemText(painter, room, alignment, button->palette, button->state & State_Enabled, lines,
                              QPalette::WindowText);
    }

    // Frames draw their caption on the top line, as classic dialogs do, rather than above it;
    // the layout places the first option right under the caption.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box || (box->subControls & SC_GroupBoxCheckBox))
            return QProxyStyle::subControlRect(control, option, part, widget);
        const QFontMetrics& metrics = box->fontMetrics;
        switch (part) {
        case SC_GroupBoxLabel: {
            const int width = box->text.isEmpty() ? 0 : metrics.horizontalAdvance(box->text) + 2 * kCaptionPadding;
            return visualRect(box->direction, box->rect, QRect(kCaptionIndent, 0, width, metrics.height() + 1));
        }
        case SC_GroupBoxFrame:
            return box->rect.adjusted(0, metrics.height() / 2, 0, 0);
        case SC_GroupBoxContents:
            return box->rect.adjusted(kCaptionIndent, metrics.height(), -kCaptionIndent, -kCaptionIndent);
        default:
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box || (box->subControls & SC_GroupBoxCheckBox)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);
        painter->save();
        painter->setClipRegion(QRegion(box->rect).subtracted(QRegion(label)));
        // Etched, as classic frames are; Fusion's own frame would sit below the caption.
        qDrawShadeRect(painter, subControlRect(control, option, SC_GroupBoxFrame, widget), box->palette, true, 1, 0);
        painter->restore();
        if (!box->text.isEmpty())
            proxy()->drawItemText(painter, label, Qt::AlignCenter | Qt::TextShowMnemonic, box->palette,
                                  box->state & State_Enabled, box->text, QPalette::WindowText);
    }

private:
    static constexpr int kCaptionIndent = 6;
    static constexpr int kCaptionPadding = 2;

};

}  // namespace

QString WrapAtSpaces(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    lines << line;
    return lines.join(QLatin1Char('\n'));
}

QStyle* CreateDialogStyle(const QString& baseStyle) {
    QStyle* base = baseStyle.isEmpty() ? nullptr : QStyleFactory::create(baseStyle);
    return new DialogStyle(base ? base : QStyleFactory::create(QStringLiteral("Fusion")));
}

void ApplyDialogLook() { ApplyDialogLook(QString()); }

void ApplyDialogLook(const QString& baseStyle) {
    // Stored uncompressed in the program, so the font database reads them in place.
    for (QDirIterator fonts(QStringLiteral(":/fonts")); fonts.hasNext();) {
        const QResource font(fonts.next());
        QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(font.data()), font.size()));
    }
    QFont::insertSubstitution(QString::fromLatin1(kDialogFontFamily), QString::fromLatin1(kDialogFontSubstitute));

    QApplication::setStyle(CreateDialogStyle(baseStyle));

    QFont font(QString::fromLatin1(kDialogFontFamily));
    font.setPointSizeF(kDialogFontPoints);
    QApplication::setFont(font);
}

}  // namespace tunewell
