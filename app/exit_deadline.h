#pragma once

// A bound on how long the program may take to end once its window is gone: the workaround for
// Qt 6.4's Wayland client hanging in its teardown. Why, when it fires and when it can go:
// CONTRIBUTING.md, "The exit bound".

#include <chrono>
#include <memory>

namespace tunewell {

// The line the bound writes when it fires; named in app/CMakeLists.txt for the tests too.
inline constexpr char kExitDeadlineLine[] = TUNEWELL_EXIT_DEADLINE_LINE;
// A whole number of milliseconds in this variable replaces the limit that Arm is given: the
// tests ask for a longer one, so that a teardown slowed by a loaded machine is not taken for a
// hung one. Named in app/CMakeLists.txt for the tests too.
inline constexpr char kExitDeadlineVariable[] = TUNEWELL_EXIT_DEADLINE_VARIABLE;

// The limit Arm keeps when given `limit`: kExitDeadlineVariable's, when it holds a whole,
// positive number of milliseconds, else `limit`. Built where the bound is (Linux).
std::chrono::milliseconds ExitDeadlineLimit(std::chrono::milliseconds limit);

class ExitDeadline {
public:
    ExitDeadline();
    ~ExitDeadline();  // lifts the deadline
    ExitDeadline(const ExitDeadline&) = delete;
    ExitDeadline& operator=(const ExitDeadline&) = delete;

    // From now on the process ends with `status` once `limit` (or what kExitDeadlineVariable
    // asks) has passed, unless this object is destroyed first. Called once at most.
    void Arm(int status, std::chrono::milliseconds limit);

private:
    struct Watch;  // where the bound is built: a thread that waits for the lift
    std::unique_ptr<Watch> watch_;
};

}  // namespace tunewell
