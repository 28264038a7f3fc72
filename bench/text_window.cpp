// A second reference: the bare window with one line of text in the dialog font. Any window
// that draws text pays for the font database and its first font engine; this shows how much
// of tunewell's cost over the bare window is that alone.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "window/dialog_look.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tunewell::ApplyDialogLook();
    QWidget window;
    window.resize(680, 403);
    QLabel label(QStringLiteral("Select the values for your desired setup"), &window);
    label.move(24, 16);
    window.show();
    return QApplication::exec();
}
