// Prints the application font a plain Qt Widgets program ends up with once its event loop has
// run a round: the desktop's font, as its platform theme hands it out (qt6ct sets it only
// then). The screen test reads it to know that the desktop it set up does reach Qt.
//
//   e2e_desktop_font      prints "FAMILY POINTS"

#include <QApplication>
#include <QFont>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    QApplication::exec();
    const QFont font = QApplication::font();
    std::printf("%s %g\n", qPrintable(font.family()), font.pointSizeF());
    return 0;
}
