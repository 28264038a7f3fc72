#include "app/platform.h"

#include <cstdlib>

namespace tunewell {

CommandLineConventions CommandLineConventionsHere() {
    // Qt finds its plug-ins at run time: the help names the usual ones.
    return {.x11 = true, .slashHelp = false, .platforms = "xcb, wayland, offscreen, ..."};
}

void AttachParentConsole() {}

const char* RequestedPlatform() {
    return std::getenv("QT_QPA_PLATFORM");
}

bool PlatformPluginPresent(std::string_view) {
    return true;
}

void ShowErrorBox(const std::string&) {}

}  // namespace tunewell
