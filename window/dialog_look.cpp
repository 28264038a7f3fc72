#include "window/dialog_look.h"

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QRegion>
#include <QResource>
#include <QStringList>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

#include "window/contrast.h"

namespace tunewell {
namespace {

QColor Mix(const QColor& from, const QColor& to, double share) {
    auto channel = [share](int a, int b) { return a + static_cast<int>(std::lround((b - a) * share)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

// Edges stand out by more than the 3:1 asked, so that they keep it where a curve or a
// fractional scale blends them into what lies beside.
constexpr double kEdgeContrast = kNonTextContrast + 0.5;
constexpr int kEdgeSteps = 64;

// The rim of a field or an indicator: the least step from the window's colour toward its text
// that stands out from both the window around and the field within; the text's own colour
// where no step does. Light palettes get the classic mid grey, dark ones a light grey.
QColor EdgeColor(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    const QColor field = palette.color(QPalette::Base);
    const QColor ink = palette.color(QPalette::WindowText);
    for (int step = 1; step < kEdgeSteps; ++step) {
        const QColor edge = Mix(window, ink, double(step) / kEdgeSteps);
        if (ContrastRatio(edge.rgb(), window.rgb()) >= kEdgeContrast &&
            ContrastRatio(edge.rgb(), field.rgb()) >= kEdgeContrast)
            return edge;
    }
    return ink;
}

// A field's rim, in the rounded form Fusion gives it; the highlight while it has the focus, as
// long as that stands out as well as the rim.
void DrawFieldEdge(QPainter* painter, const QRect& rect, const QPalette& palette, bool focused) {
    const QColor highlight = palette.color(QPalette::Highlight);
    const bool showFocus =
        focused && ContrastRatio(highlight.rgb(), palette.color(QPalette::Window).rgb()) >= kNonTextContrast;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->translate(0.5, 0.5);
    painter->setPen(QPen(showFocus ? highlight : EdgeColor(palette), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(rect.adjusted(0, 0, -1, -1), 2, 2);
    painter->restore();
}

// The field inside an indicator: darker while pressed, as Fusion's.
QColor IndicatorFill(const QStyleOption& option) {
    const QColor base = option.palette.color(QPalette::Base);
    return (option.state & QStyle::State_Sunken) ? Mix(base, option.palette.color(QPalette::Text), 0.15) : base;
}

constexpr qreal kRingWidth = 1.25;

void DrawRadioIndicator(QPainter* painter, const QStyleOption& option) {
    const QRectF box = QRectF(option.rect);
    const qreal radius = std::min(box.width(), box.height()) / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    // A ring a little over a pixel wide, so that where it meets the box's sides it covers whole
    // pixels in its own colour rather than blends of it.
    painter->setBrush(EdgeColor(option.palette));
    painter->drawEllipse(box.center(), radius, radius);
    painter->setBrush(IndicatorFill(option));
    painter->drawEllipse(box.center(), radius - kRingWidth, radius - kRingWidth);
    if (option.state & QStyle::State_On) {
        painter->setBrush(option.palette.color(QPalette::Text));
        painter->drawEllipse(box.center(), radius * 0.4, radius * 0.4);
    }
    painter->restore();
}

void DrawCheckIndicator(QPainter* painter, const QStyleOption& option) {
    const QRectF box = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->save();
    painter->setPen(QPen(EdgeColor(option.palette), 1));
    painter->setBrush(IndicatorFill(option));
    painter->drawRect(box);
    const QColor mark = option.palette.color(QPalette::Text);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const qreal w = box.width(), h = box.height();
    if (option.state & QStyle::State_NoChange) {
        painter->fillRect(QRectF(box.left() + w * 0.25, box.center().y() - h * 0.08, w * 0.5, h * 0.16), mark);
    } else if (option.state & QStyle::State_On) {
        QPainterPath tick(QPointF(box.left() + w * 0.22, box.top() + h * 0.52));
        tick.lineTo(box.left() + w * 0.42, box.top() + h * 0.72);
        tick.lineTo(box.left() + w * 0.78, box.top() + h * 0.28);
        painter->setPen(QPen(mark, std::max(1.5, w / 7), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(tick);
    }
    painter->restore();
}

class DialogStyle final : public QProxyStyle {
public:
    explicit DialogStyle(QStyle* base) : QProxyStyle(base) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
        // Classic dialogs sit the caption close to its indicator; Fusion's wider gap would
        // push the longer captions past the room their buttons have.
        case PM_RadioButtonLabelSpacing:
        case PM_CheckBoxLabelSpacing: return 3;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    // Indicators and field rims drawn from the palette so they stand out on light and dark
    // desktops alike; Fusion's own are a shade off the window's colour.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        switch (element) {
        case PE_IndicatorRadioButton: DrawRadioIndicator(painter, *option); return;
        case PE_IndicatorCheckBox: DrawCheckIndicator(painter, *option); return;
        case PE_FrameLineEdit:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            DrawFieldEdge(painter, option->rect, option->palette, option->state & State_HasFocus);
            return;
        default: QProxyStyle::drawPrimitive(element, option, painter, widget);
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
        case SC_GroupBoxFrame: return box->rect.adjusted(0, metrics.height() / 2, 0, 0);
        case SC_GroupBoxContents:
            return box->rect.adjusted(kCaptionIndent, metrics.height(), -kCaptionIndent, -kCaptionIndent);
        default: return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        // The list's drop-down button has a rim of its own: the rim goes round the whole box.
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
            control == CC_ComboBox && combo && combo->frame) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            DrawFieldEdge(painter, combo->rect, combo->palette, combo->state & State_HasFocus);
            return;
        }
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

QFont DialogFont() {
    QFont font(QString::fromLatin1(kDialogFontFamily));
    font.setPointSizeF(kDialogFontPoints);
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

void ApplyDialogLook() {
    ApplyDialogLook(QString());
}

void ApplyDialogLook(const QString& baseStyle) {
    // Stored uncompressed in the program, so the font database reads them in place.
    for (QDirIterator fonts(QStringLiteral(":/fonts")); fonts.hasNext();) {
        const QResource font(fonts.next());
        QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(font.data()), static_cast<qsizetype>(font.size())));
    }
    QFont::insertSubstitution(QString::fromLatin1(kDialogFontFamily), QString::fromLatin1(kDialogFontSubstitute));

    QApplication::setStyle(CreateDialogStyle(baseStyle));

    QApplication::setFont(DialogFont());
}

}  // namespace tunewell
