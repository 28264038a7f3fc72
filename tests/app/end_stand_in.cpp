// Preloaded into the real program by program_end_test.cpp: stands in for the calls that decide
// how its end goes, each only when the test asks.
//   TUNEWELL_TEST_EXEC_STATUS=N  QApplication::exec returns N at once, as after a close
//   TUNEWELL_TEST_HANG=1         QApplication's destructor never returns, as Qt's stuck teardown
//   TUNEWELL_TEST_WAITS=FILE     each timed wait on the monotonic clock appends to FILE how far
//                                ahead it waits, in nanoseconds: the limit the exit bound was given
// The limit is read exactly, not timed: a wait_for takes steady_clock::now() and waits until
// that plus its limit, so the thread's last reading of the clock is kept to subtract.

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

thread_local std::int64_t lastReading = -1;  // steady_clock::now() on this thread, in ns
thread_local bool waited = false;            // a wait again after a wake-up is the same wait

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void Append(const char* path, const std::string& line) {
    const int file = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0) return;
    [[maybe_unused]] const ssize_t written = ::write(file, line.data(), line.size());
    ::close(file);
}

}  // namespace

// libstdc++ reads the clock the same way.
std::chrono::steady_clock::time_point std::chrono::steady_clock::now() noexcept {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    lastReading = std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
    return time_point(duration(lastReading));
}

extern "C" int pthread_cond_clockwait(pthread_cond_t* condition, pthread_mutex_t* mutex, clockid_t clock,
                                      const timespec* until) {
    using Wait = int (*)(pthread_cond_t*, pthread_mutex_t*, clockid_t, const timespec*);
    static const Wait next = Next<Wait>("pthread_cond_clockwait");
    const char* waits = std::getenv("TUNEWELL_TEST_WAITS");
    if (waits && clock == CLOCK_MONOTONIC && lastReading >= 0 && !waited) {
        waited = true;
        const std::int64_t ahead = std::int64_t{until->tv_sec} * 1'000'000'000 + until->tv_nsec - lastReading;
        Append(waits, std::to_string(ahead) + "\n");
    }
    return next(condition, mutex, clock, until);
}

// QApplication::exec() and QApplication::~QApplication(), by their linker names: this file
// needs no Qt.
extern "C" int _ZN12QApplication4execEv() {
    if (const char* status = std::getenv("TUNEWELL_TEST_EXEC_STATUS")) return std::atoi(status);
    static const auto next = Next<int (*)()>("_ZN12QApplication4execEv");
    return next();
}

extern "C" void _ZN12QApplicationD1Ev(void* application) {
    if (std::getenv("TUNEWELL_TEST_HANG"))
        for (;;) ::pause();
    static const auto next = Next<void (*)(void*)>("_ZN12QApplicationD1Ev");
    next(application);
}
