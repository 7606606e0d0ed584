/*
 * Checks by table that a named platform needs its own display variable, while with no platform
 * named either variable will do.
 */
#include "src/WindowsLauncher.h"

#include <gtest/gtest.h>

using lmx::DisplayAvailable;

// Qt aborts without a display; the windows check first.  Null is an unset
// variable.
TEST(WindowsLauncher, DisplayAvailable)
{
    const struct
    {
        const char *platform, *display, *wayland;
        bool available;
    } cases[] = {
        {nullptr, nullptr, nullptr, false},    {"", "", "", false},
        {nullptr, ":0", nullptr, true},        {nullptr, nullptr, "wayland-0", true},
        {"offscreen", nullptr, nullptr, true}, {"xcb", nullptr, "wayland-0", false},
        {"xcb", ":1", nullptr, true},          {"wayland", ":0", nullptr, false},
        {"wayland-egl", nullptr, "w-0", true},
    };
    // A display of the wrong kind does not help: "xcb" with only "wayland-0" is refused, as is
    // "wayland" with only ":0". "offscreen" needs neither. The message replaces nulls because
    // streaming a null character pointer is undefined.
    for (const auto &c : cases)
        EXPECT_EQ(DisplayAvailable(c.platform, c.display, c.wayland), c.available)
            << (c.platform ? c.platform : "(unset)") << " / " << (c.display ? c.display : "(unset)")
            << " / " << (c.wayland ? c.wayland : "(unset)");
}
