#include <QApplication>
#include <QIcon>

#include "window/dialog_look.h"
#include "window/frmcalculator.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tunewell::ApplyDialogLook();

    QIcon icon;
    for (const int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/assets/icon/tunewell-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    frmCalculator window;
    window.show();
    return QApplication::exec();
}
