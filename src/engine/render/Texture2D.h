#pragma once
// An image held in memory: loaded from a PNG (as an asset, `Assets::Get<Texture2D>("sprites/Hero")`,
// the ".png" may be left off), decoded from bytes, made from an SDL surface (text rendered by
// SDL2_ttf) or filled pixel by pixel. Pixel changes show from the next draw on. Encodes to PNG.

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/platform/Bytes.h"
#include "engine/render/Texture.h"

struct SDL_Surface;

namespace engine {

class RenderTexture;

class Texture2D final : public Texture {
public:
    /// A new image, every pixel transparent black. Sizes below 1 become 1.
    Texture2D(int width, int height);
    ~Texture2D() override;
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    /// Reads an image file (PNG and the other formats SDL2_image knows); nullptr and a log line on failure.
    static std::shared_ptr<Texture2D> TryLoad(const std::filesystem::path& file);
    /// Decodes an encoded image (PNG); nullptr and a log line on failure.
    static std::shared_ptr<Texture2D> TryDecode(ByteView encoded);
    /// A copy of `surface` (any pixel format).
    static std::shared_ptr<Texture2D> FromSurface(const SDL_Surface& surface);

    int width() const override;
    int height() const override;

    /// Coordinates outside the image are clamped to its edge.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    /// Ignored outside the image.
    void SetPixel(int x, int y, Color color);
    void SetPixel32(int x, int y, Color32 color);
    /// Every pixel, row by row from the top.
    std::vector<Color32> GetPixels32() const;
    /// The pixels of `area` row by row from its top, into `out` (resized); pixels outside the image are
    /// clamped.
    void GetPixels32(const RectInt& area, std::vector<Color32>& out) const;
    /// Replaces every pixel; a vector of the wrong size is refused (logged).
    bool SetPixels32(const std::vector<Color32>& pixels);
    void Fill(Color32 color);
    /// Every pixel's alpha to 255, the colours kept (a picture read back made RGB).
    void MakeOpaque();

    /// Copies `area` of a render texture (or of the screen when `source` is null) to (destX, destY).
    /// Parts outside either image are skipped. False when nothing could be read (no display open).
    bool ReadPixels(const RenderTexture* source, const RectInt& area, int destX = 0, int destY = 0);

    /// PNG bytes (with alpha); empty on failure.
    Bytes EncodeToPNG() const;
    /// PNG bytes of 24-bit RGB, the alpha dropped; empty on failure.
    Bytes EncodeToRGBPNG() const;
    /// Writes the PNG through a crash-safe replacing write.
    bool TrySavePNG(const std::filesystem::path& file) const;

    /// The pixels (ARGB8888). After writing into it directly, call MarkChanged.
    SDL_Surface* surface() const { return _surface; }
    void MarkChanged() { _changed = true; }

protected:
    SDL_Texture* DeviceTexture() override;
    const SDL_Surface* PixelSurface() const override { return _surface; }
    std::uint64_t PixelStamp() const override { return _stamp; }

private:
    explicit Texture2D(SDL_Surface* adopted);
    SDL_Surface* _surface = nullptr;
    SDL_Texture* _device = nullptr;
    std::uint64_t _deviceGeneration = 0;
    bool _changed = true;
    std::uint64_t _stamp = 0;
};

}  // namespace engine
