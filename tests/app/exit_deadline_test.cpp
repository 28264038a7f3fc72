#include "app/exit_deadline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace tunewell {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;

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

TEST(ExitDeadline, OnceLiftedNeverFires) {
    EXPECT_EXIT(
        {
            {
                ExitDeadline deadline;
                deadline.Arm(3, 100ms);
            }
            std::this_thread::sleep_for(400ms);
            std::exit(0);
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
        const char* value;
        std::chrono::milliseconds armed;
        bool fires;  // within 30 s; else it must stay quiet for the 400 ms the test waits
    };
    const Case cases[] = {
        {"100", 1h, true},
        {"3600000", 100ms, false},
        // anything else leaves the armed hour
        {"", 1h, false},
        {"0", 1h, false},
        {"-5", 1h, false},
        {"100x", 1h, false},
        {" 100", 1h, false},
        {"1e2", 1h, false},
        {"99999999999999999999", 1h, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.value));
        EXPECT_EXIT(
            {
                setenv(kExitDeadlineVariable, c.value, 1);
                ExitDeadline deadline;
                deadline.Arm(3, c.armed);
                // A bound that should fire gets ample time, but not for ever: one that never
                // fires must fail the test, not hang it.
                std::this_thread::sleep_for(c.fires ? 30s : 400ms);
                std::_Exit(0);
            },
            testing::ExitedWithCode(c.fires ? 3 : 0), c.fires ? kExitDeadlineLine : "^$");
    }
}

}  // namespace
}  // namespace tunewell
