// What the window should look like on screen, for the end-to-end test to hold a screenshot of
// the real program against: the window built with the dialog look, shown, active and with its
// first focus, as the program opens it, and drawn by its own widgets into a PNG.
//
//   e2e_reference_render OUT.png PLACES.txt [STYLE]
//
// STYLE is the style the program is given with -style, for the dialog look to draw over.
//
// PLACES.txt lists, in window pixels, where the screen test looks: "widget NAME X Y W H" for
// every named control, "caption NAME X Y W H" for where the style draws each frame's caption
// and the check box's, "lines NAME N" for the lines the check box's caption wraps to,
// "indicator NAME X Y W H" for where the style draws each radio button's and the check box's
// indicator.

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QPixmap>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextStream>

#include <cstdio>

#include "frame_parts.h"
#include "window/dialog_look.h"
#include "window/frmcalculator.h"

namespace {

QRect InWindow(const QWidget& window, const QWidget& widget, const QRect& rect) {
    return {widget.mapTo(&window, rect.topLeft()), rect.size()};
}

QRect CaptionOf(const QWidget& window, const QGroupBox& box) {
    return InWindow(window, box, tunewell::testing::FramePart(box, QStyle::SC_GroupBoxLabel));
}

QRect CaptionOf(const QWidget& window, const QCheckBox& box) {
    QStyleOptionButton option;
    option.initFrom(&box);
    option.text = box.text();
    return InWindow(window, box, box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box));
}

void WritePlace(QTextStream& out, const char* kind, const QString& name, const QRect& rect) {
    out << kind << ' ' << name << ' ' << rect.x() << ' ' << rect.y() << ' ' << rect.width() << ' ' << rect.height()
        << '\n';
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3 && args.size() != 4) {
        std::fputs("usage: e2e_reference_render OUT.png PLACES.txt [STYLE]\n", stderr);
        return 2;
    }
    tunewell::ApplyDialogLook(args.value(3));

    frmCalculator window;
    window.show();
    // Active with Calculate focused, as a window manager leaves it. The style draws a focus
    // frame only after keyboard navigation, so the grab matches the program's window whether
    // or not the bare X server of the test gives that window the focus.
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        std::fputs("e2e_reference_render: the window never became active\n", stderr);
        return 1;
    }
    // A style that always marks the focus (windows does) shows whether the window has it: the
    // program's window on the bare X server of the test never gets it.
    if (QWidget* focused = QApplication::focusWidget(); focused && args.size() == 4) focused->clearFocus();
    if (!window.grab().toImage().save(args[1], "PNG")) {
        std::fprintf(stderr, "e2e_reference_render: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }

    QFile file(args[2]);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "e2e_reference_render: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    QTextStream out(&file);
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty() || !widget->isVisible() || widget->objectName().startsWith(u"qt_")) continue;
        WritePlace(out, "widget", widget->objectName(), InWindow(window, *widget->parentWidget(), widget->geometry()));
    }
    for (const QGroupBox* box : window.findChildren<QGroupBox*>())
        WritePlace(out, "caption", box->objectName(), CaptionOf(window, *box));
    for (const QCheckBox* box : window.findChildren<QCheckBox*>()) {
        const QRect caption = CaptionOf(window, *box);
        WritePlace(out, "caption", box->objectName(), caption);
        const QString lines = tunewell::WrapAtSpaces(box->text(), box->fontMetrics(), caption.width());
        out << "lines " << box->objectName() << ' ' << lines.count(u'\n') + 1 << '\n';
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        const bool radio = qobject_cast<const QRadioButton*>(button);
        if (!radio && !qobject_cast<const QCheckBox*>(button)) continue;
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect indicator = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
        WritePlace(out, "indicator", button->objectName(), InWindow(window, *button, indicator));
    }
    return out.status() == QTextStream::Ok && file.flush() ? 0 : 1;
}
