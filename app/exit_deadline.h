#pragma once

// A bound on how long the program may take to end once its window is gone. Qt 6.4's Wayland
// client can deadlock while it stops its event threads: when the process is short of CPU time
// at the moment its event loop ends, the reading thread quits with a read still prepared, and
// the other one then waits for it forever. The window has already closed and nothing is left
// to save, so ending the process is all that remains to do; the normal teardown still runs
// whenever it can finish, and with it the sanitizers' checks.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tunewell {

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
