#include "app/raw_stderr.h"

#include <unistd.h>

#include <cerrno>

namespace tunewell {

void WriteToStderrNow(std::string_view text) noexcept {
    while (!text.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // nowhere to say it: the exit goes on regardless
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace tunewell
