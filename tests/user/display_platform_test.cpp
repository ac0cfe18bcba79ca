// The choice of the Qt platform from the environment: xcb whenever an X display is there
// and the user forced nothing, Wayland with a warning when it is the only display, and a
// forced platform kept (with the warning when it is Wayland).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "user/display_platform.h"

namespace {

constexpr const char* kWarnWithX =
    "Vextal runs on Wayland: the window opens where the desktop puts it, not at its remembered "
    "position; the about corner and dragging the window may not respond; and the window may show "
    "as a plain rectangle instead of its outline. Leave QT_QPA_PLATFORM unset (or set it to xcb) to run "
    "through XWayland.";
constexpr const char* kWarnWithoutX =
    "Vextal runs on Wayland: the window opens where the desktop puts it, not at its remembered "
    "position; the about corner and dragging the window may not respond; and the window may show "
    "as a plain rectangle instead of its outline. Run it with an X display (XWayland) for all of them.";

struct PlatformCase {
    const char* Name;
    DisplayEnvironment Environment; // QT_QPA_PLATFORM, -platform, DISPLAY, WAYLAND_DISPLAY
    DisplayPlatformChoice Expected; // platform to set (empty: keep), warning
};

// Named, so that gtest does not print the case's raw bytes (padding included, which
// valgrind rightly calls uninitialised).
void PrintTo(const PlatformCase& c, std::ostream* out) { *out << c.Name; }

class DisplayPlatform : public testing::TestWithParam<PlatformCase> {};

TEST_P(DisplayPlatform, FollowsTheEnvironment) {
    EXPECT_EQ(ChooseDisplayPlatform(GetParam().Environment), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayPlatform,
    testing::Values(
        PlatformCase{"WaylandSessionWithXWayland", {"", "", ":0", "wayland-0"}, {"xcb", ""}},
        PlatformCase{"X11Session", {"", "", ":1", ""}, {"xcb", ""}},
        PlatformCase{"OnlyWayland", {"", "", "", "wayland-0"}, {"wayland", kWarnWithoutX}},
        PlatformCase{"NoDisplayAtAll", {"", "", "", ""}, {"", ""}},
        PlatformCase{"ForcedXcb", {"xcb", "", ":0", "wayland-0"}, {"", ""}},
        PlatformCase{"ForcedOffscreen", {"offscreen", "", "", ""}, {"", ""}},
        PlatformCase{"ForcedWaylandBesideX", {"wayland", "", ":0", "wayland-0"}, {"", kWarnWithX}},
        PlatformCase{"ForcedWaylandEglAlone", {"wayland-egl", "", "", "wayland-0"}, {"", kWarnWithoutX}},
        PlatformCase{"ForcedListWaylandFirst", {"wayland;xcb", "", ":0", "wayland-0"}, {"", kWarnWithX}},
        PlatformCase{"ForcedListXcbFirst", {"xcb;wayland", "", ":0", "wayland-0"}, {"", ""}},
        PlatformCase{"ArgumentWaylandOverVariable", {"xcb", "wayland", ":0", "wayland-0"}, {"", kWarnWithX}},
        PlatformCase{"ArgumentXcbOverVariable", {"wayland", "xcb", ":0", "wayland-0"}, {"", ""}}),
    [](const testing::TestParamInfo<PlatformCase>& info) { return std::string(info.param.Name); });

TEST(DisplayPlatformEnvironment, ReadsThePlatformArgumentInEitherSpelling) {
    for (const char* spelling : {"-platform", "--platform"}) {
        std::vector<std::string> words{"vextal", "-style", "fusion", spelling, "wayland"};
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        EXPECT_EQ(CurrentDisplayEnvironment(static_cast<int>(argv.size()), argv.data()).PlatformArgument,
                  "wayland")
            << spelling;
    }
}

} // namespace
