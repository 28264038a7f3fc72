#pragma once

// Opening the display is the one step of start-up that can fail, and Qt then aborts with
// advice to reinstall, which is wrong. While a DisplayStartGuard lives, a failed start ends
// the program with status 1 and one line that says what is missing; whatever else Qt says
// meanwhile is held back and passed on once the guard is released, so a start that
// succeeds prints what it always did. NoDisplayMessage (app/command_line.h) makes the line.

#include <string>

namespace tunewell {

class DisplayStartGuard {
public:
    explicit DisplayStartGuard(std::string message);
    ~DisplayStartGuard();
    DisplayStartGuard(const DisplayStartGuard&) = delete;
    DisplayStartGuard& operator=(const DisplayStartGuard&) = delete;
};

}  // namespace tunewell
