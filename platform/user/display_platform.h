#pragma once
// Which Qt platform the program runs on, chosen from the environment before the Qt
// application is made.
//
// The program relies on global window positions (the remembered placement, the about
// corner's hit test in screen coordinates, the drag) and shapes its window with a mask;
// Wayland gives clients none of the first and may not honour the second. So in a Wayland
// session it runs through XWayland when an X display is there:
// - a platform the user forced (QT_QPA_PLATFORM set, or -platform on the command line)
//   is kept; when it is Wayland, the warning says what will not work;
// - otherwise, with an X display (DISPLAY), xcb, even in a Wayland session;
// - otherwise, with only a Wayland display (WAYLAND_DISPLAY), Wayland, with the warning;
// - otherwise Qt's own choice, which reports that there is no display.
#include <string>

// The parts of the environment the choice reads; empty means unset.
struct DisplayEnvironment {
    std::string QtPlatform;       // QT_QPA_PLATFORM
    std::string PlatformArgument; // the value after -platform (or --platform) in argv
    std::string Display;          // DISPLAY
    std::string WaylandDisplay;   // WAYLAND_DISPLAY
};

struct DisplayPlatformChoice {
    std::string Platform; // the value for QT_QPA_PLATFORM; empty: leave it as it is
    std::string Warning;  // one line for stderr, without its line end; empty: none
    bool operator==(const DisplayPlatformChoice&) const = default;
};

DisplayPlatformChoice ChooseDisplayPlatform(const DisplayEnvironment& environment);

// The process's environment and its command line, as the choice reads them.
DisplayEnvironment CurrentDisplayEnvironment(int argc, char** argv);
