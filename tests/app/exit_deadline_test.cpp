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
    for (;;)
        std::this_thread::sleep_for(1h);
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

}  // namespace
}  // namespace tunewell
