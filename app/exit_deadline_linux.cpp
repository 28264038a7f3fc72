#include "app/exit_deadline.h"

#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

namespace tunewell {
namespace {

// No stream, no lock, no allocation: the stuck thread may hold stdio's lock or the heap's.
void WriteToStderrNow(std::string_view text) noexcept {
    while (!text.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // nowhere to say it: the exit goes on regardless
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

// Only a whole, positive number counts, so that a stray value cannot make the bound fire at once.
std::chrono::milliseconds ExitDeadlineLimit(std::chrono::milliseconds limit) {
    const char* value = std::getenv(kExitDeadlineVariable);
    if (value == nullptr) return limit;
    const std::string_view text(value);
    long long asked = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), asked);
    if (error != std::errc() || end != text.data() + text.size() || asked <= 0) return limit;
    return std::chrono::milliseconds(asked);
}

struct ExitDeadline::Watch {
    std::mutex mutex;
    std::condition_variable lifted;
    bool done = false;
    std::thread watcher;
};

ExitDeadline::ExitDeadline() : watch_(std::make_unique<Watch>()) {}

void ExitDeadline::Arm(int status, std::chrono::milliseconds limit) {
    assert(!watch_->watcher.joinable());
    watch_->watcher = std::thread([watch = watch_.get(), status, limit = ExitDeadlineLimit(limit)] {
        std::unique_lock lock(watch->mutex);
        if (watch->lifted.wait_for(lock, limit, [watch] { return watch->done; })) return;
        // Neither a stream nor a flush: a stream's lock may be what the stuck thread holds.
        WriteToStderrNow(kExitDeadlineLine);
        WriteToStderrNow("\n");
        std::_Exit(status);
    });
}

ExitDeadline::~ExitDeadline() {
    if (!watch_->watcher.joinable()) return;
    {
        const std::lock_guard lock(watch_->mutex);
        watch_->done = true;
    }
    watch_->lifted.notify_one();
    watch_->watcher.join();
}

}  // namespace tunewell
