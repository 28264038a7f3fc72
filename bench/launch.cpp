// Starts unchanged programs again and again and times, from outside, each one's start-up: from
// exec to its window's first frame on the X server. Also takes each run's peak resident memory.
// Prints, per program, medians and quartiles, and their ratios to the baseline.
//
//   startup_launch [--warmup N] [--runs N] [--log FILE] [--raw FILE] NAME=PROGRAM... BASELINE=PROGRAM
//
// The programs take turns, run by run, so that a slow spell of the machine falls on all of
// them alike. The last one given is the baseline the others are divided by. --log collects
// what the programs print; --raw writes every run as CSV. Runs inherit the environment; the
// caller sets the display (an X server with no window manager), platform and locale.
//
// Each run: the launcher watches the root window for new top-level windows, finds the one
// whose _NET_WM_PID is the child's when it is mapped, waits for the first drawing into it
// (the X DAMAGE extension), then closes it as a window manager would (WM_DELETE_WINDOW) and
// takes the peak resident memory from wait4 once the program has exited.

#include "tests/e2e/xcb_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

constexpr int kFrameTimeoutMs = 20'000;
// A program that has shown its frame and is asked to close has nothing left to do but exit.
constexpr int kExitTimeoutMs = 5'000;

struct Program {
    std::string name;
    std::string path;
    std::vector<double> mappedMs;
    std::vector<double> startupMs;
    std::vector<double> peakRssMiB;
};

struct Run {
    double mappedMs;   // exec to the window's MapNotify
    double startupMs;  // exec to its first frame
    double peakRssMiB;
    double cpuMs;  // user and system time of the whole run, to the exit
};

using tunewell::xcb::Reply;

long long NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

double Ms(long long ns) {
    return static_cast<double>(ns) / 1e6;
}

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "startup_launch: %s\n", message.c_str());
    std::exit(1);
}

// What one run has seen of its child's window so far.
struct Watch {
    pid_t child = 0;
    xcb_window_t window = XCB_NONE;  // its top-level window, once mapped
    long long mappedNs = 0;
    long long frameNs = 0;  // once it has its first frame
};

// The launcher's own connection to the X server: it sees every top-level window being created
// and mapped, and every drawing into them.
class Display {
public:
    Display() {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_)) Fail("cannot connect to the X server at DISPLAY");
        // The children must not inherit the connection.
        fcntl(xcb_get_file_descriptor(connection_), F_SETFD, FD_CLOEXEC);
        auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
        root_ = screens.data->root;

        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present) Fail("the X server has no DAMAGE extension");
        damageNotify_ = static_cast<std::uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
        // The extension serves a client only after it has said which version it speaks.
        const Reply<xcb_damage_query_version_reply_t> version(xcb_damage_query_version_reply(
            connection_, xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        if (!version) Fail("the X server's DAMAGE extension did not answer");

        netWmPid_ = tunewell::xcb::InternAtom(connection_, "_NET_WM_PID");
        if (netWmPid_ == XCB_ATOM_NONE) Fail("cannot intern the atom _NET_WM_PID");

        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        RoundTrip();
    }
    ~Display() { xcb_disconnect(connection_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    int fd() const { return xcb_get_file_descriptor(connection_); }

    // Reads what has arrived, and notes in the watch what it tells of the child's window.
    void Handle(Watch& watch) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_)) {
            const Reply<xcb_generic_event_t> event(raw);
            const auto type = static_cast<std::uint8_t>(event->response_type & 0x7f);
            if (type == XCB_CREATE_NOTIFY) {
                // Watched from its creation: the program may draw as soon as it gets its Expose,
                // before this launcher would have seen the MapNotify and asked.
                const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event.get());
                if (!created->override_redirect)
                    xcb_damage_create(connection_, xcb_generate_id(connection_), created->window,
                                      XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            } else if (type == XCB_MAP_NOTIFY) {
                const auto* mapped = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
                if (watch.child > 0 && watch.window == XCB_NONE && !mapped->override_redirect &&
                    PidOf(mapped->window) == watch.child) {
                    watch.window = mapped->window;
                    watch.mappedNs = NowNs();
                }
            } else if (type == damageNotify_) {
                const auto* damaged = reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
                const bool ours = watch.window != XCB_NONE && damaged->drawable == watch.window;
                if (ours && watch.frameNs == 0) {
                    // The first frame a user sees. With no window manager or compositor, what
                    // the server draws into a viewable top-level window is on the screen. Qt
                    // creates its windows with no background, so the map alone draws nothing;
                    // the first drawing after it is the program's first flush of its backing
                    // store, every widget painted at once, as its first paint covers the whole
                    // window. The server reports the damage while it carries out that request;
                    // this round trip returns only once it is done with it, as it takes
                    // requests one at a time, so the pixels are in place.
                    RoundTrip();
                    watch.frameNs = NowNs();
                } else if (!ours) {
                    // Not (yet) the child's mapped window: report its next drawing again.
                    xcb_damage_subtract(connection_, damaged->damage, XCB_NONE, XCB_NONE);
                }
            }
            // Errors (a window gone before its damage was made) and other events don't matter.
        }
        xcb_flush(connection_);
        if (xcb_connection_has_error(connection_)) Fail("lost the connection to the X server");
    }

    // Asks the window to close, as a window manager does; why not, if it could not.
    std::string Close(xcb_window_t window) { return tunewell::xcb::RequestClose(connection_, window); }

private:
    void RoundTrip() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    // 0 when the window has no _NET_WM_PID or is gone.
    pid_t PidOf(xcb_window_t window) {
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, netWmPid_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) return 0;
        return static_cast<pid_t>(*static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())));
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    std::uint8_t damageNotify_ = 0;
    xcb_atom_t netWmPid_ = XCB_NONE;
};

// Waits until a descriptor is readable or the deadline passes; the index of the first readable
// one, or -1 on the deadline.
int WaitReadable(std::initializer_list<int> fds, long long deadlineNs) {
    std::vector<pollfd> polled;
    for (const int fd : fds) polled.push_back({fd, POLLIN, 0});
    for (;;) {
        const long long leftMs = (deadlineNs - NowNs() + 999'999) / 1'000'000;
        if (leftMs <= 0) return -1;
        const int ready = poll(polled.data(), polled.size(), static_cast<int>(leftMs));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) Fail(std::string("poll failed: ") + std::strerror(errno));
        for (std::size_t i = 0; i < polled.size(); ++i) {
            if (polled[i].revents != 0) return static_cast<int>(i);
        }
    }
}

std::string Describe(int status) {
    if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
    return "was killed by signal " + std::to_string(WTERMSIG(status));
}

std::optional<Run> RunOnce(Display& display, const Program& program, int logFd) {
    // Child -> us: the time just before exec, then errno if exec fails. Closed on exec.
    int startPipe[2];
    if (pipe2(startPipe, O_CLOEXEC) != 0) Fail("pipe failed");

    const pid_t pid = fork();
    if (pid < 0) Fail("fork failed");
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        if (logFd >= 0) {
            dup2(logFd, STDOUT_FILENO);
            dup2(logFd, STDERR_FILENO);
        }
        char* argv[] = {const_cast<char*>(program.path.c_str()), nullptr};
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        const long long startNs = static_cast<long long>(start.tv_sec) * 1'000'000'000LL + start.tv_nsec;
        if (write(startPipe[1], &startNs, sizeof startNs) != sizeof startNs) _exit(127);
        execve(program.path.c_str(), argv, environ);
        const int error = errno;
        if (write(startPipe[1], &error, sizeof error) != sizeof error) _exit(127);
        _exit(127);
    }
    close(startPipe[1]);
    long long startNs = 0;
    int execError = 0;
    const bool timed = read(startPipe[0], &startNs, sizeof startNs) == sizeof startNs;
    const bool execFailed = timed && read(startPipe[0], &execError, sizeof execError) == sizeof execError;
    close(startPipe[0]);

    // Readable once the child has exited, so that one poll waits for its window or its end.
    const int exitFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (exitFd < 0) Fail(std::string("pidfd_open failed: ") + std::strerror(errno));

    Watch watch{pid};
    std::string killedFor;  // set when this launcher ended the program
    const long long frameDeadline = NowNs() + kFrameTimeoutMs * 1'000'000LL;
    while (timed && !execFailed) {
        display.Handle(watch);
        if (watch.frameNs != 0) break;
        const int ready = WaitReadable({display.fd(), exitFd}, frameDeadline);
        if (ready == 1) break;  // exited
        if (ready < 0) {
            killedFor = (watch.window == XCB_NONE ? "no window mapped" : "its window mapped but not drawn") +
                        std::string(" within ") + std::to_string(kFrameTimeoutMs / 1000) + " s";
            break;
        }
    }
    if (watch.frameNs != 0) {
        if (const std::string failure = display.Close(watch.window); !failure.empty()) {
            killedFor = failure;
        } else if (WaitReadable({exitFd}, NowNs() + kExitTimeoutMs * 1'000'000LL) < 0) {
            killedFor = "still running " + std::to_string(kExitTimeoutMs / 1000) + " s after WM_DELETE_WINDOW";
        }
    }
    if (!killedFor.empty()) kill(pid, SIGKILL);
    close(exitFd);

    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) Fail("wait4 failed");
    }

    std::string failure;
    if (!timed) {
        failure = "could not be started";
    } else if (execFailed) {
        failure = std::string("could not be started: ") + std::strerror(execError);
    } else if (!killedFor.empty()) {
        failure = "was killed: " + killedFor;
    } else if (watch.frameNs == 0) {
        failure = Describe(status) + " before its window showed a frame";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failure = Describe(status) + " when asked to close";
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "startup_launch: %s (%s) %s\n", program.name.c_str(), program.path.c_str(),
                     failure.c_str());
        return std::nullopt;
    }
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    // ru_maxrss is in KiB; it also covers the fork of this launcher before exec, which is far
    // smaller than any Qt program.
    return Run{Ms(watch.mappedNs - startNs), Ms(watch.frameNs - startNs), static_cast<double>(usage.ru_maxrss) / 1024.0,
               ms(usage.ru_utime) + ms(usage.ru_stime)};
}

double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    const double part = at - static_cast<double>(below);
    return values[below] * (1 - part) + values[above] * part;
}

int ParseCount(const char* text, const char* option) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end || value < 0 || value > 100'000) Fail(std::string("bad count for ") + option + ": " + text);
    return static_cast<int>(value);
}

void Usage() {
    std::fprintf(stderr,
                 "usage: startup_launch [--warmup N] [--runs N] [--log FILE] [--raw FILE] NAME=PROGRAM... "
                 "BASELINE=PROGRAM\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char* argv[]) {
    int warmup = 3;
    int runs = 30;
    const char* logPath = nullptr;
    const char* rawPath = nullptr;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--warmup" && hasValue) {
            warmup = ParseCount(argv[++i], "--warmup");
        } else if (arg == "--runs" && hasValue) {
            runs = ParseCount(argv[++i], "--runs");
        } else if (arg == "--log" && hasValue) {
            logPath = argv[++i];
        } else if (arg == "--raw" && hasValue) {
            rawPath = argv[++i];
        } else if (const auto eq = arg.find('='); eq != std::string_view::npos && eq > 0 && !arg.starts_with("-")) {
            programs.push_back({std::string(arg.substr(0, eq)), std::string(arg.substr(eq + 1)), {}, {}, {}});
        } else {
            Usage();
        }
    }
    if (programs.empty() || runs < 1) Usage();

    int logFd = -1;
    if (logPath) {
        logFd = open(logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (logFd < 0) Fail(std::string("cannot open ") + logPath);
    }
    std::FILE* raw = rawPath ? std::fopen(rawPath, "w") : nullptr;
    if (rawPath && !raw) Fail(std::string("cannot open ") + rawPath);
    if (raw) std::fprintf(raw, "program,run,mapped_ms,startup_ms,peak_rss_mib,cpu_ms\n");

    Display display;
    // Warm-ups fill the page cache and the fontconfig cache; their numbers are dropped.
    for (int round = 0; round < warmup; ++round) {
        for (const Program& program : programs) {
            if (!RunOnce(display, program, logFd)) return 1;
        }
    }
    for (int round = 0; round < runs; ++round) {
        for (Program& program : programs) {
            const std::optional<Run> run = RunOnce(display, program, logFd);
            if (!run) return 1;
            program.mappedMs.push_back(run->mappedMs);
            program.startupMs.push_back(run->startupMs);
            program.peakRssMiB.push_back(run->peakRssMiB);
            if (raw) {
                std::fprintf(raw, "%s,%d,%.3f,%.3f,%.2f,%.2f\n", program.name.c_str(), round, run->mappedMs,
                             run->startupMs, run->peakRssMiB, run->cpuMs);
            }
        }
    }
    if (raw) std::fclose(raw);

    std::size_t width = 10;
    for (const Program& program : programs) width = std::max(width, program.name.size());
    const int w = static_cast<int>(width);
    std::printf("%d runs each, alternating, after %d warm-up round%s; times from exec, in ms\n\n", runs, warmup,
                warmup == 1 ? "" : "s");
    std::printf("%-*s  %9s  %11s  %17s  %12s  %15s\n", w, "program", "mapped", "first frame", "(quartiles)",
                "peak RSS MiB", "(quartiles)");
    for (const Program& program : programs) {
        std::printf("%-*s  %9.1f  %11.1f  %7.1f .. %6.1f  %12.1f  %6.1f .. %6.1f\n", w, program.name.c_str(),
                    Quantile(program.mappedMs, 0.5), Quantile(program.startupMs, 0.5),
                    Quantile(program.startupMs, 0.25), Quantile(program.startupMs, 0.75),
                    Quantile(program.peakRssMiB, 0.5), Quantile(program.peakRssMiB, 0.25),
                    Quantile(program.peakRssMiB, 0.75));
    }
    std::printf("\n");
    const Program& baseline = programs.back();
    for (std::size_t i = 0; i + 1 < programs.size(); ++i) {
        const Program& program = programs[i];
        const std::string ratio = program.name + " / " + baseline.name;
        std::printf("%-*s  first frame %.2f x, peak RSS %.2f x (ratio of medians)\n",
                    static_cast<int>(width + 3 + baseline.name.size()), ratio.c_str(),
                    Quantile(program.startupMs, 0.5) / Quantile(baseline.startupMs, 0.5),
                    Quantile(program.peakRssMiB, 0.5) / Quantile(baseline.peakRssMiB, 0.5));
    }
    return 0;
}
