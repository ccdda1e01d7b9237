#pragma once
// The picture the game draws: a window on the desktop, or an off-screen surface when headless.
// Either way SDL's software renderer draws into an off-screen picture of the configured size,
// so a frame gives the same pixels in a window and headless; the window shows that picture
// scaled to fit (letterboxed) when the player resizes it. The display opens with the first
// camera or renderer of an engine (or Screen::Open) and closes with the engine.
// Screen points are pixels from the bottom-left corner, x to the right, y up.

#include <string>

#include "engine/core/Math.h"

namespace engine {

struct DisplayOptions {
    /// The picture's size in pixels (portrait 9:16, like a phone).
    int width = 540;
    int height = 960;
    /// A real window (else off-screen). A window that cannot be opened falls back to off-screen, logged.
    bool windowed = false;
    std::string title = "Morvella";
    /// Off-screen only: make the screen's picture every this many frames; 0 makes it only for
    /// frames whose picture is asked for (Graphics::RequestPicture) or read back, so a run no
    /// one looks at skips the drawing. A window shows every frame.
    int drawEvery = 1;
};

class Screen {
public:
    /// Options for the next display to open; with one open, a new size takes effect at once.
    static void Configure(const DisplayOptions& options);
    static const DisplayOptions& options();
    static int width();
    static int height();
    /// Opens the running engine's display now (the program does, so its window shows at once).
    static void Open();
    /// A window is open (not headless, not fallen back).
    static bool isWindowed();
    /// A position in the window (pixels from its top-left, as SDL gives them) as a screen point.
    static Vector2 WindowToScreenPoint(Vector2 windowPixels);
};

}  // namespace engine
