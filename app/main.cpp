#include <QApplication>

#include <chrono>

#include "app/application.h"
#include "app/command_line.h"
#include "app/exit_deadline.h"
#include "app/platform.h"
#include "window/frmcalculator.h"

int main(int argc, char* argv[]) {
    const tunewell::CommandLineConventions conventions = tunewell::CommandLineConventionsHere();
    const tunewell::CommandLine command = tunewell::ParseCommandLine({argv + 1, argv + argc}, conventions);
    if (command.action != tunewell::CommandLine::Action::Run) {
        tunewell::AttachParentConsole();                            // where a GUI program has no console of its own
        const int status = tunewell::Answer(command, conventions);  // --help, --version or a refusal
        // A refusal is an error of the start: shown where a failed start is shown.
        if (command.action == tunewell::CommandLine::Action::Error)
            tunewell::ShowErrorBox(command.error + ".\n\n'tunewell --help' lists the options it takes");
        return status;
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
