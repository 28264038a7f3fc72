#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "app/command_line.h"
#include "app/display_start.h"
#include "app/exit_deadline.h"
#include "app/platform.h"
#include "app/version.h"
#include "window/dialog_look.h"
#include "window/frmcalculator.h"
#include "window/resources.h"

int main(int argc, char* argv[]) {
    using Action = tunewell::CommandLine::Action;
    const tunewell::CommandLine command = tunewell::ParseCommandLine({argv + 1, argv + argc});
    if (command.action != Action::Run) tunewell::AttachParentConsole();
    switch (command.action) {
    case Action::Help: std::fputs(tunewell::UsageText().c_str(), stdout); return 0;
    case Action::Version: std::fputs(tunewell::VersionText().c_str(), stdout); return 0;
    case Action::Error:
        std::fprintf(stderr, "tunewell: %s\nTry 'tunewell --help' for more information.\n", command.error.c_str());
        return 2;
    case Action::Run: break;
    }

    const char* platform = tunewell::RequestedPlatform();
    const std::string requested = command.platform.empty() && platform ? platform : command.platform;
    std::string failure = tunewell::NoDisplayMessage(requested, command.display, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    if (!tunewell::PlatformPluginPresent(requested)) {
        tunewell::ReportStartFailure(failure);
        return 1;
    }
    std::optional<tunewell::DisplayStartGuard> guard(std::in_place, std::move(failure));
    tunewell::ExitDeadline deadline;  // outlives the application, whose teardown it bounds
    QApplication app(argc, argv);
    guard.reset();

    QApplication::setApplicationName(QString::fromUtf8(tunewell::kAppName));
    QApplication::setApplicationVersion(QString::fromUtf8(tunewell::kVersion));
    // Lets the desktop match the window to its entry and icon (the Wayland app id).
    QApplication::setDesktopFileName(QString::fromUtf8(tunewell::kAppId));
    // Only a style the user names on the command line replaces Fusion, not one a desktop
    // imposes through QT_STYLE_OVERRIDE: the layout's metrics are Fusion's.
    tunewell::ApplyDialogLook(QString::fromStdString(command.style));
    QApplication::setWindowIcon(tunewell::ProgramIcon());

    frmCalculator window;
    window.show();
    const int status = QApplication::exec();
    deadline.Arm(status, std::chrono::seconds(1));
    return status;
}
