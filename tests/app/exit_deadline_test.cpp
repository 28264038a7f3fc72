#include "app/exit_deadline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace tunewell {
namespace {

using namespace std::chrono_literals;

// A teardown that never finishes, as Qt's stuck one does.
[[noreturn]] void Hang() {
    for (;;)
        std::this_thread::sleep_for(1h);
}

TEST(ExitDeadline, EndsAStuckTeardownWithTheArmedStatus) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EXIT(
        {
            ExitDeadline deadline;
            deadline.Arm(3, 100ms);
            Hang();
        },
        testing::ExitedWithCode(3), "");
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
        testing::ExitedWithCode(0), "");
}

TEST(ExitDeadline, UnarmedDoesNothing) {
    EXPECT_EXIT(
        {
            { ExitDeadline deadline; }
            std::exit(5);
        },
        testing::ExitedWithCode(5), "");
}

}  // namespace
}  // namespace tunewell
