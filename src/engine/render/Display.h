#pragma once
// Engine-private: the picture and where it goes. An off-screen canvas surface drawn by SDL's
// software renderer; in windowed mode it is blitted (scaled to fit, letterboxed) to the
// window's surface at each Present, so windowed and headless frames have the same pixels.
// The window opens at the picture's size, scaled down to fit the display's usable area.

#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/Screen.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

/// A rectangle of desktop pixels, from the top-left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// The window frame's thickness on each side (title bar on top).
struct FrameSize {
    int left = 0, top = 0, right = 0, bottom = 0;
};

/// Where a window for a `width` x `height` picture opens on a display whose usable area (the
/// desktop without its panels) is `area`: the picture's size, scaled down (never up) so that it
/// and its frame fit, the shape kept, centred. The answer is the window's inside.
PixelRect FitWindow(int width, int height, PixelRect area, FrameSize frame = {});

class Display {
public:
    explicit Display(const DisplayOptions& options);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    SDL_Renderer* renderer() const { return _renderer; }
    /// The screen picture the renderer draws into (the rasterizer writes it directly).
    SDL_Surface* canvas() const { return _canvas; }
    int width() const { return _width; }
    int height() const { return _height; }
    bool windowed() const { return _window != nullptr; }
    SDL_Window* window() const { return _window; }
    /// Makes a new canvas (and renderer); every device texture is lost.
    void Resize(int width, int height);
    /// Shows the canvas in the window (nothing headless).
    void Present();
    Vector2 WindowToScreen(Vector2 windowPixels) const;

    /// Test hook: while set, windows are placed on this usable area instead of the display's.
    static void OverrideUsableArea(std::optional<PixelRect> area);

private:
    void CreateCanvas(int width, int height);
    void DestroyCanvas();
    void OpenWindow(const DisplayOptions& options, int width, int height);
    SDL_Window* _window = nullptr;
    SDL_Surface* _canvas = nullptr;
    SDL_Renderer* _renderer = nullptr;
    int _width = 0;
    int _height = 0;
    bool _videoInitialised = false;
};

}  // namespace engine
