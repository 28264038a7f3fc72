#include <QApplication>

#include <chrono>

#include "app/application.h"
#include "app/command_line.h"
#include "app/exit_deadline.h"
#include "app/platform.h"
#include "window/frmcalculator.h"

int main(int argc, char* argv[]) {
    const tunewell::CommandLine command = tunewell::ParseCommandLine({argv + 1, argv + argc});
    if (command.action != tunewell::CommandLine::Action::Run) {
        tunewell::AttachParentConsole();   // where a GUI program has no console of its own
        return tunewell::Answer(command);  // --help, --version or a refused argument
    }

    // Outlives the application, whose teardown it bounds.
    tunewell::ExitDeadline deadline;
    const tunewell::Application application(argc, argv, command);  // or ends saying why not
    frmCalculator window;
    window.show();
    const int status = QApplication::exec();
    deadline.Arm(status, std::chrono::seconds(1));
    return status;
}
