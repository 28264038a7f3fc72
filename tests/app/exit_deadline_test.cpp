#include "app/exit_deadline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>

namespace tunewell {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;

// The threads of this process, as Linux lists them.
std::size_t ThreadCount() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// A teardown that never finishes, as Qt's stuck one does.
[[noreturn]] void Hang() {
    for (;;) std::this_thread::sleep_for(1h);
}

TEST(ExitDeadline, EndsAStuckTeardownWithTheArmedStatusAndSaysSo) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EXIT(
        {
            ExitDeadline deadline;
            deadline.Arm(3, 100ms);
            Hang();
        },
        testing::ExitedWithCode(3), std::string("^") + kExitDeadlineLine + "\n$");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "the deadline came late";
}

// Lifted, the bound leaves no thread behind that could still fire, so "never" needs no waiting
// out. A joined thread may linger in /proc for a moment; one left running fires within 100 ms.
TEST(ExitDeadline, OnceLiftedLeavesNothingThatCanFire) {
    EXPECT_EXIT(
        {
            {
                ExitDeadline deadline;
                deadline.Arm(3, 100ms);
            }
            const auto giveUp = std::chrono::steady_clock::now() + 10s;
            while (ThreadCount() > 1 && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(1ms);
            std::_Exit(ThreadCount() == 1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), Not(HasSubstr(kExitDeadlineLine)));
}

// The program's end waits for the lift: a bound that only gives up when its time has passed
// would make every close take that long.
TEST(ExitDeadline, LiftingALongBoundReturnsAtOnce) {
    const auto start = std::chrono::steady_clock::now();
    {
        ExitDeadline deadline;
        deadline.Arm(3, 5s);
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

// The tests ask for a longer bound through the variable; only a whole, positive number of
// milliseconds replaces the armed limit.
TEST(ExitDeadline, TheVariableReplacesTheLimitOnlyWithAWholeNumber) {
    struct Case {
        const char* value;  // nullptr: unset
        std::chrono::milliseconds armed, kept;
    };
    const Case cases[] = {
        {nullptr, 1s, 1s},
        {"100", 1h, 100ms},
        {"3600000", 100ms, 1h},
        {"", 1s, 1s},
        {"0", 1s, 1s},
        {"-5", 1s, 1s},
        {"100x", 1s, 1s},
        {" 100", 1s, 1s},
        {"1e2", 1s, 1s},
        {"+100", 1s, 1s},
        {"99999999999999999999", 1s, 1s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.value ? c.value : "(unset)"));
        if (c.value)
            setenv(kExitDeadlineVariable, c.value, 1);
        else
            unsetenv(kExitDeadlineVariable);
        EXPECT_EQ(ExitDeadlineLimit(c.armed), c.kept);
    }
    unsetenv(kExitDeadlineVariable);
}

// Arm keeps that limit: the variable's 100 ms ends an hour's bound.
TEST(ExitDeadline, ArmKeepsTheVariablesLimit) {
    EXPECT_EXIT(
        {
            setenv(kExitDeadlineVariable, "100", 1);
            ExitDeadline deadline;
            deadline.Arm(3, 1h);
            Hang();
        },
        testing::ExitedWithCode(3), kExitDeadlineLine);
}

}  // namespace
}  // namespace tunewell
