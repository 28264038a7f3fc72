#include "app/exit_deadline.h"

#include <cassert>
#include <cstdlib>

#include "app/raw_stderr.h"

namespace tunewell {

void ExitDeadline::Arm(int status, std::chrono::milliseconds limit) {
    assert(!watcher_.joinable());
    watcher_ = std::thread([this, status, limit] {
        std::unique_lock lock(mutex_);
        if (lifted_.wait_for(lock, limit, [this] { return done_; }))
            return;
        // Neither a stream nor a flush: a stream's lock may be what the stuck thread holds.
        WriteToStderrNow(kExitDeadlineLine);
        WriteToStderrNow("\n");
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
