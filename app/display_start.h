#pragma once

// Opening the display is the one step of start-up that can fail, and Qt then aborts with
// advice to reinstall, which is seldom the cure. While a DisplayStartGuard watches, a failed
// start ends the program with status 1: first one line that says what is missing
// (app/start_failure.h), then everything Qt said meanwhile, as Qt prints it. What Qt says
// during a start that succeeds is passed on unchanged once the guard is released. A message
// that Qt would make fatal (QT_FATAL_WARNINGS, QT_FATAL_CRITICALS) ends the start the same
// way rather than with an abort.

#include <string>

namespace tunewell {

class DisplayStartGuard {
public:
    // platform: what the command line asked for with -platform, empty when nothing was.
    explicit DisplayStartGuard(std::string platform);
    ~DisplayStartGuard();  // releases, if not done yet
    DisplayStartGuard(const DisplayStartGuard&) = delete;
    DisplayStartGuard& operator=(const DisplayStartGuard&) = delete;

    // Passes on what Qt said and stops watching.
    void Release();
    // Ends the program as a failed start does, headed by `line`.
    [[noreturn]] void Fail(const std::string& line);
};

}  // namespace tunewell
