#pragma once

// The program's QApplication, started under a DisplayStartGuard, so that a platform that
// cannot start ends the program with a true line (app/display_start.h), and set up as the
// window expects: names, app id, dialog look and icon.

#include <QApplication>

#include "app/command_line.h"
#include "app/display_start.h"

namespace tunewell {

class Application {
public:
    // argc and argv as main got them; Qt takes its own options out of them.
    Application(int& argc, char** argv, const CommandLine& command);

private:
    DisplayStartGuard startGuard_;  // first: it watches the start of app_
    QApplication app_;
};

}  // namespace tunewell
