// The real program's end (CONTRIBUTING.md, "The exit bound"): once its event loop has ended,
// it ends with the loop's status within the bound it arms for itself, one second, whether its
// teardown finishes or hangs, and says so only when the bound ended it. The program runs with
// tests/app/end_stand_in.cpp preloaded, which ends the loop at once, hangs the teardown where
// asked, and reports the limit of the bound's wait, read exactly rather than timed.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/exit_deadline.h"

extern char** environ;

namespace tunewell {
namespace {

using namespace std::chrono_literals;

std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Ended {
    int status = -1;    // the exit status, -1 if it had to be killed
    std::string said;   // what it wrote on stderr
    std::string waits;  // the timed waits it began, in ns ahead, one a line
};

// Runs the real program on the offscreen platform in an environment of its own, with VARIABLES
// on top, and waits for its end; one that does not end within a minute is killed.
Ended RunProgram(const std::vector<std::string>& variables) {
    std::string folderName = (std::filesystem::temp_directory_path() / "tunewell-end.XXXXXX").string();
    const char* made = ::mkdtemp(folderName.data());
    EXPECT_NE(made, nullptr);
    const std::filesystem::path folder(folderName);
    std::vector<std::string> environment{
        "PATH=/usr/bin:/bin",
        "HOME=" + folder.string(),
        "XDG_RUNTIME_DIR=" + folder.string(),
        "LC_ALL=C.UTF-8",
        std::string("LD_PRELOAD=") + TUNEWELL_END_STAND_IN,
        "TUNEWELL_TEST_WAITS=" + (folder / "waits").string(),
        // A sanitized build's runtime comes after the stand-in; its leak check is other tests'.
        std::string("ASAN_OPTIONS=") + (std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") +
            ":verify_asan_link_order=0:detect_leaks=0",
    };
    environment.insert(environment.end(), variables.begin(), variables.end());
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = TUNEWELL_PROGRAM, option = "-platform", platform = "offscreen";
    char* argv[] = {program.data(), option.data(), platform.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string errors = (folder / "stderr").string();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << "cannot start " << program;

    Ended ended;
    if (spawned == 0) {
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        pid_t done = 0;
        while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        if (done == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "the program had not ended a minute after its event loop";
        } else if (WIFEXITED(status)) {
            ended.status = WEXITSTATUS(status);
        } else {
            ADD_FAILURE() << "the program ended by signal " << WTERMSIG(status);
        }
    }
    ended.said = Read(folder / "stderr");
    ended.waits = Read(folder / "waits");
    std::filesystem::remove_all(folder);
    return ended;
}

TEST(ProgramExit, EndsWithTheLoopsStatusWithinItsOwnBound) {
    struct Case {
        const char* what;
        int loopStatus;
        bool teardownHangs;
        std::optional<std::string> asked;  // what kExitDeadlineVariable holds, if set
        const char* waited;                // the bound's limit in ns, "" where it may lift first
    };
    const Case cases[] = {
        {"a close, the teardown stuck", 0, true, std::nullopt, "1000000000\n"},
        {"a loop that failed, the teardown stuck", 3, true, std::nullopt, "1000000000\n"},
        {"a close", 0, false, std::nullopt, ""},
        {"a loop that failed", 3, false, std::nullopt, ""},
        // the tests' longer bound, and the empty value that keeps the program's own
        {"a bound asked for, the teardown stuck", 3, true, "250", "250000000\n"},
        {"an empty variable, the teardown stuck", 0, true, "", "1000000000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> variables{"TUNEWELL_TEST_EXEC_STATUS=" + std::to_string(c.loopStatus)};
        if (c.teardownHangs) variables.emplace_back("TUNEWELL_TEST_HANG=1");
        if (c.asked) variables.push_back(std::string(kExitDeadlineVariable) + "=" + *c.asked);
        const Ended ended = RunProgram(variables);
        EXPECT_EQ(ended.status, c.loopStatus) << ended.said;
        const bool bounded = ended.said.find(kExitDeadlineLine) != std::string::npos;
        EXPECT_EQ(bounded, c.teardownHangs) << ended.said;
        if (c.teardownHangs) {
            EXPECT_EQ(ended.waits, c.waited) << "the bound's wait, in ns";
        } else {
            EXPECT_THAT(ended.waits, testing::AnyOf("", "1000000000\n")) << "the bound's wait, in ns";
        }
    }
}

}  // namespace
}  // namespace tunewell
