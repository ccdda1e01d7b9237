#pragma once
// Pictures the renderer draws from: the base of loaded or generated images (Texture2D) and of
// camera targets (RenderTexture). Texture pixel coordinates start at the image's top-left
// corner, x to the right and y down, rows as they are stored in the file.

#include <cstdint>

#include "engine/core/Math.h"

struct SDL_Texture;
struct SDL_Surface;

namespace engine {

/// A pixel with 8-bit channels.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color32&) const = default;
    /// Rounds each channel of `c` (clamped to 0..1) to 0..255.
    static Color32 FromColor(Color c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

/// A rectangle of whole pixels from its top-left corner.
struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const RectInt&) const = default;
};

class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;

protected:
    friend class DrawContext;
    friend class RenderModule;
    /// The device copy to draw with, made or refreshed on demand; nullptr while no display is open.
    virtual SDL_Texture* DeviceTexture() = 0;
    /// The pixels in memory (ARGB8888) when the texture keeps them there, else nullptr.
    virtual const SDL_Surface* PixelSurface() const { return nullptr; }
    /// Names the pixels the device copy last took from PixelSurface: a new number whenever they
    /// change (for caches of what the pixels hold), 0 when there is none.
    virtual std::uint64_t PixelStamp() const { return 0; }
};

}  // namespace engine
