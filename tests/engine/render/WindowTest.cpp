// The window on the desktop: it opens at the picture's size scaled down to fit the display's
// usable area, its shape kept, centred; the picture itself keeps its size.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/Display.h"

namespace engine {
namespace {

TEST(FitWindowTest, ThePictureScaledDownToTheUsableAreaKeepingItsShapeAndCentred) {
    struct Case {
        const char* name;
        int width, height;
        PixelRect area;
        FrameSize frame;
        PixelRect expected;
    };
    const Case cases[] = {
        {"fits as it is", 540, 960, {0, 0, 1920, 1080}, {}, {690, 60, 540, 960}},
        {"never scaled up", 270, 480, {0, 0, 3840, 2160}, {}, {1785, 840, 270, 480}},
        {"a laptop with a panel at the bottom", 540, 960, {0, 0, 1366, 728}, {}, {478, 0, 409, 728}},
        {"room for the title bar", 540, 960, {0, 0, 1366, 768}, {1, 30, 1, 1}, {476, 30, 414, 737}},
        {"a panel on the left moves the centre", 540, 960, {100, 0, 1000, 480}, {}, {465, 0, 270, 480}},
        {"a second display beside the first", 540, 960, {1920, 0, 1280, 1024}, {}, {2290, 32, 540, 960}},
        {"a landscape picture on a narrow area", 960, 540, {0, 0, 480, 800}, {}, {0, 265, 480, 270}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelRect got = FitWindow(c.width, c.height, c.area, c.frame);
        EXPECT_EQ(got.x, c.expected.x);
        EXPECT_EQ(got.y, c.expected.y);
        EXPECT_EQ(got.w, c.expected.w);
        EXPECT_EQ(got.h, c.expected.h);
        // Frame included, the window stays on the area.
        EXPECT_GE(got.x - c.frame.left, c.area.x);
        EXPECT_GE(got.y - c.frame.top, c.area.y);
        EXPECT_LE(got.x + got.w + c.frame.right, c.area.x + c.area.w);
        EXPECT_LE(got.y + got.h + c.frame.bottom, c.area.y + c.area.h);
    }
}

TEST(FitWindowTest, ADegenerateAreaStillGivesAWindow) {
    PixelRect got = FitWindow(540, 960, {0, 0, 0, 0}, {10, 10, 10, 10});
    EXPECT_GE(got.w, 1);
    EXPECT_GE(got.h, 1);
}

// A real window (SDL's dummy video driver when headless) on a 1366 x 768 laptop screen whose
// panel takes the bottom 40 pixels.
TEST(WindowTest, OnA1366x768DisplayTheWindowFitsAndThePictureKeepsItsSize) {
    const PixelRect usable{0, 0, 1366, 728};
    Display::OverrideUsableArea(usable);
    {
        Display display(DisplayOptions{540, 960, true, "test"});
        if (!display.windowed()) {
            Display::OverrideUsableArea(std::nullopt);
            GTEST_SKIP() << "no video driver opens a window here";
        }
        int w = 0, h = 0, x = 0, y = 0;
        SDL_GetWindowSize(display.window(), &w, &h);
        SDL_GetWindowPosition(display.window(), &x, &y);
        EXPECT_LE(h, usable.h);
        EXPECT_LE(w, usable.w);
        EXPECT_NEAR(static_cast<double>(w) / h, 540.0 / 960.0, 0.005);
        EXPECT_GE(x, usable.x);
        EXPECT_GE(y, usable.y);
        EXPECT_LE(x + w, usable.x + usable.w);
        EXPECT_LE(y + h, usable.y + usable.h);
        EXPECT_EQ(display.width(), 540);
        EXPECT_EQ(display.height(), 960);
        // A click in the middle of the smaller window is the middle of the picture.
        Vector2 middle = display.WindowToScreen({w / 2.0f, h / 2.0f});
        EXPECT_NEAR(middle.x, 270, 2);
        EXPECT_NEAR(middle.y, 480, 2);
    }
    Display::OverrideUsableArea(std::nullopt);
}

}  // namespace
}  // namespace engine
