#pragma once

// A bound on how long the program may take to end once its window is gone. It works around a
// fault of Qt 6.4's Wayland client: when the process is short of CPU time as its event loop
// ends, the event thread can quit with a wl_display read still prepared, and ~QWaylandDisplay
// then waits for that read forever. The window has already closed and nothing is left to save,
// so ending the process is all that remains to do; the normal teardown still runs whenever it
// can finish, and with it the sanitizers' checks. When the bound fires it says so on stderr,
// so that the tests see every close that needed it. Remove it once the Qt the program is built
// with has that fault fixed (the starved close of tests/e2e/wayland.sh then passes without it).

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tunewell {

// The line the bound writes when it fires; named in app/CMakeLists.txt for the tests too.
inline constexpr char kExitDeadlineLine[] = TUNEWELL_EXIT_DEADLINE_LINE;

class ExitDeadline {
public:
    ExitDeadline() = default;
    ~ExitDeadline();  // lifts the deadline
    ExitDeadline(const ExitDeadline&) = delete;
    ExitDeadline& operator=(const ExitDeadline&) = delete;

    // From now on the process ends with `status` once `limit` has passed, unless this object
    // is destroyed first. Called once at most.
    void Arm(int status, std::chrono::milliseconds limit);

private:
    std::mutex mutex_;
    std::condition_variable lifted_;
    bool done_ = false;
    std::thread watcher_;
};

}  // namespace tunewell
