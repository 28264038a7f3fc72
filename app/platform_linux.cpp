#include "app/platform.h"

#include <cstdio>
#include <cstdlib>

namespace tunewell {

void AttachParentConsole() {}

const char* RequestedPlatform() { return std::getenv("QT_QPA_PLATFORM"); }

bool PlatformPluginPresent(std::string_view) { return true; }

void ReportStartFailure(const std::string& line) {
    std::fprintf(stderr, "tunewell: %s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace tunewell
