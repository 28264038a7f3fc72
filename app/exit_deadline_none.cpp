#include "app/exit_deadline.h"

// Where CMake builds this stand-in (app/CMakeLists.txt names the systems), there is no Wayland
// client to hang: the normal end is the only one and the bound is never armed.

namespace tunewell {

struct ExitDeadline::Watch {};

ExitDeadline::ExitDeadline() = default;
ExitDeadline::~ExitDeadline() = default;

void ExitDeadline::Arm(int, std::chrono::milliseconds) {}

}  // namespace tunewell
