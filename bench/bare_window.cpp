// The floor tunewell's start-up is measured against: what any Qt Widgets program pays to show
// a window of the same size, with nothing in it.

#include <QApplication>
#include <QWidget>

#include "bench/startup_probe.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(680, 403);
    tunewell::bench::ReportFirstPaint(window);
    window.show();
    return QApplication::exec();
}
