#include "app/application.h"

#include <QGuiApplication>
#include <QIcon>
#include <QString>

#include "app/start_failure.h"
#include "app/version.h"
#include "window/accessible_factory.h"
#include "window/dialog_look.h"
#include "window/resources.h"

namespace tunewell {

Application::Application(int& argc, char** argv, const CommandLine& command)
    : startGuard_(command.platform), app_(argc, argv) {
    // A platform without a screen starts, and Qt aborts later when the window is made.
    if (QGuiApplication::screens().isEmpty())
        startGuard_.Fail(NoScreenLine(QGuiApplication::platformName().toStdString()));
    startGuard_.Release();

    QApplication::setApplicationName(QString::fromUtf8(kAppName));
    QApplication::setApplicationVersion(QString::fromUtf8(kVersion));
    // Lets the desktop match the window to its entry and icon (the Wayland app id).
    QApplication::setDesktopFileName(QString::fromUtf8(kAppId));
    // Only a style the user names on the command line replaces Fusion, not one a desktop
    // imposes through QT_STYLE_OVERRIDE: the layout's metrics are Fusion's.
    ApplyDialogLook(QString::fromStdString(command.style));
    InstallAccessibility();
    QApplication::setWindowIcon(ProgramIcon());
}

}  // namespace tunewell
