#include "app/exit_deadline.h"

#include <cassert>
#include <cstdlib>

namespace tunewell {

void ExitDeadline::Arm(int status, std::chrono::milliseconds limit) {
    assert(!watcher_.joinable());
    watcher_ = std::thread([this, status, limit] {
        std::unique_lock lock(mutex_);
        if (lifted_.wait_for(lock, limit, [this] { return done_; }))
            return;
        // No flush: a stream's lock may be what the stuck thread holds.
        std::_Exit(status);
    });
}

ExitDeadline::~ExitDeadline() {
    if (!watcher_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    lifted_.notify_one();
    watcher_.join();
}

}  // namespace tunewell
