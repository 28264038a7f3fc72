#include <QApplication>

#include "tunewell_version.h"

#include "window/dialog_look.h"
#include "window/frmcalculator.h"
#include "window/resources.h"

#ifdef TUNEWELL_STARTUP_PROBE
#include "bench/startup_probe.h"  // bench-only build: reports the first paint
#endif

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(tunewell::kAppName));
    QApplication::setApplicationVersion(QString::fromUtf8(tunewell::kVersion));
    // Lets the desktop match the window to its entry and icon (the Wayland app id).
    QApplication::setDesktopFileName(QString::fromUtf8(tunewell::kAppId));
    tunewell::ApplyDialogLook();

    QApplication::setWindowIcon(tunewell::ProgramIcon());

    frmCalculator window;
#ifdef TUNEWELL_STARTUP_PROBE
    tunewell::bench::ReportFirstPaint(window);
#endif
    window.show();
    return QApplication::exec();
}
