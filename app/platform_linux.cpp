#include "app/platform.h"

#include <cstdio>
#include <cstdlib>

namespace tunewell {

void AttachParentConsole() {}

const char* RequestedPlatform() { return std::getenv("QT_QPA_PLATFORM"); }

void ReportStartFailure(const std::string& line) {
    std::fprintf(stderr, "tunewell: %s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace tunewell
