#include "user/display_platform.h"

#include <cstdlib>
#include <string_view>

namespace {

// Qt's Wayland plugins are all named wayland…; a list ("wayland;xcb") is tried in order.
bool IsWayland(std::string_view platform) { return platform.starts_with("wayland"); }

std::string WaylandWarning(bool xDisplayAvailable) {
    std::string text = "Vextal runs on Wayland: the window opens where the desktop puts it, not at its "
                       "remembered position; the about corner and dragging the window may not respond; and "
                       "the window may show as a plain rectangle instead of its outline.";
    text += xDisplayAvailable ? " Leave QT_QPA_PLATFORM unset (or set it to xcb) to run through XWayland."
                              : " Run it with an X display (XWayland) for all of them.";
    return text;
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

DisplayPlatformChoice ChooseDisplayPlatform(const DisplayEnvironment& environment) {
    const bool xDisplay = !environment.Display.empty();
    // The command line wins over the variable, as in Qt itself.
    const std::string& forced =
        !environment.PlatformArgument.empty() ? environment.PlatformArgument : environment.QtPlatform;
    if (!forced.empty()) return {"", IsWayland(forced) ? WaylandWarning(xDisplay) : ""};
    if (xDisplay) return {"xcb", ""};
    // Named, not left to Qt: its default is xcb unless the session type says Wayland.
    if (!environment.WaylandDisplay.empty()) return {"wayland", WaylandWarning(false)};
    return {"", ""};
}

DisplayEnvironment CurrentDisplayEnvironment(int argc, char** argv) {
    DisplayEnvironment environment;
    environment.QtPlatform = Variable("QT_QPA_PLATFORM");
    environment.Display = Variable("DISPLAY");
    environment.WaylandDisplay = Variable("WAYLAND_DISPLAY");
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform") environment.PlatformArgument = argv[i + 1];
    }
    return environment;
}
