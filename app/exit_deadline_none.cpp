#include "app/exit_deadline.h"

// Only Qt's Wayland client can hang in its teardown; where there is no Wayland the normal end
// is the only one, and the bound is not armed.

namespace tunewell {

ExitDeadline::~ExitDeadline() = default;

void ExitDeadline::Arm(int, std::chrono::milliseconds) {}

}  // namespace tunewell
