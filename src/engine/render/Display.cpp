#include "engine/render/Display.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

const Logger log{"render"};

// XRGB: the screen has no transparency, and blits to a window surface need no conversion.
constexpr Uint32 kCanvasFormat = SDL_PIXELFORMAT_RGB888;

/// Where the canvas lands in a window of that size: as large as fits, centred.
SDL_Rect Letterbox(int canvasW, int canvasH, int windowW, int windowH) {
    double scale = std::min(static_cast<double>(windowW) / canvasW, static_cast<double>(windowH) / canvasH);
    int w = std::max(1, static_cast<int>(canvasW * scale + 0.5));
    int h = std::max(1, static_cast<int>(canvasH * scale + 0.5));
    return SDL_Rect{(windowW - w) / 2, (windowH - h) / 2, w, h};
}

std::optional<PixelRect>& UsableAreaOverride() {
    static std::optional<PixelRect> area;
    return area;
}

std::optional<PixelRect> UsableArea(SDL_Window* window) {
    if (UsableAreaOverride()) return UsableAreaOverride();
    int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
    SDL_Rect r{};
    if (index < 0 || SDL_GetDisplayUsableBounds(index, &r) != 0 || r.w <= 0 || r.h <= 0) return std::nullopt;
    return PixelRect{r.x, r.y, r.w, r.h};
}

}  // namespace

PixelRect FitWindow(int width, int height, PixelRect area, FrameSize frame) {
    width = std::max(1, width);
    height = std::max(1, height);
    const int roomW = std::max(1, area.w - frame.left - frame.right);
    const int roomH = std::max(1, area.h - frame.top - frame.bottom);
    int w = width, h = height;
    // In whole pixels, rounded down, so the window never passes the area.
    if (w > roomW || h > roomH) {
        if (std::int64_t{width} * roomH <= std::int64_t{roomW} * height) {
            h = roomH;
            w = std::max(1, static_cast<int>(std::int64_t{width} * roomH / height));
        } else {
            w = roomW;
            h = std::max(1, static_cast<int>(std::int64_t{height} * roomW / width));
        }
    }
    const int outerW = w + frame.left + frame.right;
    const int outerH = h + frame.top + frame.bottom;
    return PixelRect{area.x + (area.w - outerW) / 2 + frame.left, area.y + (area.h - outerH) / 2 + frame.top,
                     w, h};
}

void Display::OverrideUsableArea(std::optional<PixelRect> area) {
    UsableAreaOverride() = area;
}

Display::Display(const DisplayOptions& options) {
    int width = std::max(1, options.width);
    int height = std::max(1, options.height);
    if (options.windowed) {
        // The game reads touches itself; SDL must not turn them into mouse events or back.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // The picture is drawn in software: the window shows it through the system's own
        // framebuffer, a plain copy. SDL's accelerated framebuffer would upload it through
        // OpenGL each frame, which without a GPU is software OpenGL costing more than the
        // drawing itself. The environment variable of the same name still decides.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log.Warning("no window ({}); drawing off-screen instead", SDL_GetError());
        } else {
            _videoInitialised = true;
            OpenWindow(options, width, height);
        }
    }
    CreateCanvas(width, height);
}

void Display::OpenWindow(const DisplayOptions& options, int width, int height) {
    std::optional<PixelRect> area = UsableArea(nullptr);
    PixelRect place = area ? FitWindow(width, height, *area) : PixelRect{0, 0, width, height};
    const int x = area ? place.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = area ? place.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    _window = SDL_CreateWindow(options.title.c_str(), x, y, place.w, place.h, SDL_WINDOW_RESIZABLE);
    if (!_window) {
        log.Warning("the window could not be opened ({}); drawing off-screen instead", SDL_GetError());
        return;
    }
    if (place.w != width || place.h != height)
        log.Info("the {}x{} picture is shown in a {}x{} window, to fit the screen", width, height, place.w,
                 place.h);
    // The frame is known once the window is there: with it the window may need to be smaller.
    FrameSize frame;
    SDL_PumpEvents();
    if (area &&
        SDL_GetWindowBordersSize(_window, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0 &&
        (frame.top | frame.left | frame.bottom | frame.right) != 0) {
        PixelRect framed = FitWindow(width, height, *area, frame);
        if (framed.w != place.w || framed.h != place.h) SDL_SetWindowSize(_window, framed.w, framed.h);
        SDL_SetWindowPosition(_window, framed.x, framed.y);
    }
}

Display::~Display() {
    DestroyCanvas();
    if (_window) SDL_DestroyWindow(_window);
    if (_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Display::CreateCanvas(int width, int height) {
    _width = width;
    _height = height;
    _canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kCanvasFormat);
    if (!_canvas) {
        log.Error("the {}x{} picture could not be made: {}", width, height, SDL_GetError());
        return;
    }
    _renderer = SDL_CreateSoftwareRenderer(_canvas);
    if (!_renderer) {
        log.Error("the software renderer could not start: {}", SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
}

void Display::DestroyCanvas() {
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_canvas) SDL_FreeSurface(_canvas);
    _renderer = nullptr;
    _canvas = nullptr;
}

void Display::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == _width && height == _height && _renderer) return;
    DestroyCanvas();
    CreateCanvas(width, height);
}

void Display::Present() {
    if (!_window || !_renderer) return;
    SDL_RenderFlush(_renderer);
    SDL_Surface* target = SDL_GetWindowSurface(_window);
    if (!target) return;
    if (target->w == _width && target->h == _height) {
        SDL_BlitSurface(_canvas, nullptr, target, nullptr);
    } else {
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        SDL_Rect place = Letterbox(_width, _height, target->w, target->h);
        SDL_BlitScaled(_canvas, nullptr, target, &place);
    }
    SDL_UpdateWindowSurface(_window);
}

Vector2 Display::WindowToScreen(Vector2 windowPixels) const {
    if (!_window) return {windowPixels.x, _height - windowPixels.y};
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(_window, &windowW, &windowH);
    if (windowW <= 0 || windowH <= 0) return {windowPixels.x, _height - windowPixels.y};
    SDL_Rect place = Letterbox(_width, _height, windowW, windowH);
    float x = (windowPixels.x - place.x) * _width / static_cast<float>(place.w);
    float yDown = (windowPixels.y - place.y) * _height / static_cast<float>(place.h);
    return {x, _height - yDown};
}

}  // namespace engine
