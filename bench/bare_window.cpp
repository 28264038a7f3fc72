// The floor tunewell's start-up is measured against: what any Qt Widgets program pays to show
// a window of the same size, with nothing in it.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(680, 403);
    window.show();
    return QApplication::exec();
}
