#include "app/platform.h"

#include <cstdio>

// In a browser there is no console to attach to, no command line and no other platform: the
// web plug-in is built into the program. What the program writes to stderr reaches the page,
// which shows a failed start itself.

namespace tunewell {

void AttachParentConsole() {}

const char* RequestedPlatform() { return "wasm"; }

bool PlatformPluginPresent(std::string_view) { return true; }

void ReportStartFailure(const std::string& line) {
    std::fprintf(stderr, "tunewell: %s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace tunewell
