// Starts probe builds of Qt programs (bench/startup_probe.h) again and again and reports, per
// program, the median time from exec to the first frame on screen and the median peak
// resident memory.
//
//   startup_launch [--warmup N] [--runs N] [--log FILE] [--raw FILE] NAME=PROGRAM... BASELINE=PROGRAM
//
// The programs take turns, run by run, so that a slow spell of the machine falls on all of
// them alike. The last one given is the baseline the others are divided by. --log collects
// what the programs print; --raw writes every run as CSV. Runs inherit the environment; the
// caller sets the display, platform and locale.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

// The probe's descriptor for its time; must match what the probe reads.
constexpr int kProbeFd = 3;
constexpr int kTimeoutMs = 30'000;

struct Program {
    std::string name;
    std::string path;
    std::vector<double> startupMs;
    std::vector<double> peakRssMiB;
};

struct Run {
    double startupMs;
    double peakRssMiB;
    double cpuMs;  // user and system time of the whole run, to the exit
};

long long NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "startup_launch: %s\n", message.c_str());
    std::exit(1);
}

// Reads one line, or up to end of file, within the time limit; false on the limit. Not to end
// of file regardless: a child the program forks may hold the descriptor open.
bool ReadLine(int fd, std::string& out, long long deadlineNs) {
    char buffer[256];
    for (;;) {
        const long long leftMs = (deadlineNs - NowNs()) / 1'000'000;
        if (leftMs <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(leftMs));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        out.append(buffer, static_cast<std::size_t>(n));
        if (out.find('\n') != std::string::npos) return true;
    }
}

std::optional<Run> RunOnce(const Program& program, int logFd) {
    int timePipe[2];   // probe -> us: first frame time
    int startPipe[2];  // child -> us: time just before exec
    if (pipe2(timePipe, O_CLOEXEC) != 0 || pipe2(startPipe, O_CLOEXEC) != 0) Fail("pipe failed");

    const pid_t pid = fork();
    if (pid < 0) Fail("fork failed");
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        if (logFd >= 0) {
            dup2(logFd, STDOUT_FILENO);
            dup2(logFd, STDERR_FILENO);
        }
        if (timePipe[1] == kProbeFd) {
            fcntl(kProbeFd, F_SETFD, 0);
        } else if (dup2(timePipe[1], kProbeFd) < 0) {
            _exit(127);
        }
        char* argv[] = {const_cast<char*>(program.path.c_str()), nullptr};
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        const long long startNs = static_cast<long long>(start.tv_sec) * 1'000'000'000LL + start.tv_nsec;
        if (write(startPipe[1], &startNs, sizeof startNs) != sizeof startNs) _exit(127);
        execve(program.path.c_str(), argv, environ);
        _exit(127);
    }
    close(timePipe[1]);
    close(startPipe[1]);

    long long startNs = 0;
    const bool started = read(startPipe[0], &startNs, sizeof startNs) == sizeof startNs;
    close(startPipe[0]);

    std::string output;
    const bool inTime = started && ReadLine(timePipe[0], output, NowNs() + kTimeoutMs * 1'000'000LL);
    close(timePipe[0]);
    if (!inTime) kill(pid, SIGKILL);

    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) Fail("wait4 failed");
    }
    if (!inTime) {
        std::fprintf(stderr, "startup_launch: %s showed no frame within %d s\n", program.name.c_str(),
                     kTimeoutMs / 1000);
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || output.empty()) {
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status);
        std::fprintf(stderr, "startup_launch: %s %s %d%s\n", program.name.c_str(),
                     WIFEXITED(status) ? "exited with status" : "was killed by signal", code,
                     output.empty() ? " without reporting a frame" : "");
        return std::nullopt;
    }
    const long long paintedNs = std::strtoll(output.c_str(), nullptr, 10);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    // ru_maxrss is in KiB; it also covers the fork of this launcher before exec, which is tiny.
    return Run{static_cast<double>(paintedNs - startNs) / 1e6, static_cast<double>(usage.ru_maxrss) / 1024.0,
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
            programs.push_back({std::string(arg.substr(0, eq)), std::string(arg.substr(eq + 1)), {}, {}});
        } else {
            Usage();
        }
    }
    if (programs.empty() || runs < 1) Usage();

    int logFd = -1;
    if (logPath) {
        const int fd = open(logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        // Kept clear of the probe's descriptor, which each child puts in place over whatever is there.
        logFd = fd < 0 ? -1 : fcntl(fd, F_DUPFD_CLOEXEC, kProbeFd + 1);
        if (logFd < 0) Fail(std::string("cannot open ") + logPath);
        if (fd != logFd) close(fd);
    }
    setenv("TUNEWELL_PROBE_FD", std::to_string(kProbeFd).c_str(), 1);
    std::FILE* raw = rawPath ? std::fopen(rawPath, "w") : nullptr;
    if (rawPath && !raw) Fail(std::string("cannot open ") + rawPath);
    if (raw) std::fprintf(raw, "program,run,startup_ms,peak_rss_mib,cpu_ms\n");

    // Warm-ups fill the page cache and the fontconfig cache; their numbers are dropped.
    for (int round = 0; round < warmup; ++round) {
        for (const Program& program : programs) {
            if (!RunOnce(program, logFd)) return 1;
        }
    }
    for (int round = 0; round < runs; ++round) {
        for (Program& program : programs) {
            const std::optional<Run> run = RunOnce(program, logFd);
            if (!run) return 1;
            program.startupMs.push_back(run->startupMs);
            program.peakRssMiB.push_back(run->peakRssMiB);
            if (raw) {
                std::fprintf(raw, "%s,%d,%.3f,%.2f,%.2f\n", program.name.c_str(), round, run->startupMs,
                             run->peakRssMiB, run->cpuMs);
            }
        }
    }
    if (raw) std::fclose(raw);

    std::size_t width = 10;
    for (const Program& program : programs) width = std::max(width, program.name.size());
    const int w = static_cast<int>(width);
    std::printf("%d runs each, alternating, after %d warm-up round%s\n\n", runs, warmup, warmup == 1 ? "" : "s");
    std::printf("%-*s  %12s  %17s  %14s  %15s\n", w, "program", "start-up ms", "(quartiles)", "peak RSS MiB",
                "(quartiles)");
    for (const Program& program : programs) {
        std::printf("%-*s  %12.1f  %7.1f .. %6.1f  %14.1f  %6.1f .. %6.1f\n", w, program.name.c_str(),
                    Quantile(program.startupMs, 0.5), Quantile(program.startupMs, 0.25),
                    Quantile(program.startupMs, 0.75), Quantile(program.peakRssMiB, 0.5),
                    Quantile(program.peakRssMiB, 0.25), Quantile(program.peakRssMiB, 0.75));
    }
    const Program& baseline = programs.back();
    for (std::size_t i = 0; i + 1 < programs.size(); ++i) {
        const Program& program = programs[i];
        const std::string ratio = program.name + " / " + baseline.name;
        std::printf("\n%s: start-up %.2f x, peak RSS %.2f x (ratio of medians)\n", ratio.c_str(),
                    Quantile(program.startupMs, 0.5) / Quantile(baseline.startupMs, 0.5),
                    Quantile(program.peakRssMiB, 0.5) / Quantile(baseline.peakRssMiB, 0.5));
    }
    return 0;
}
