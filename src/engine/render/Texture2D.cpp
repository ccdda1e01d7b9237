/*
 * Holds an image as an ARGB8888 surface in memory, with a device texture that is only a copy of
 * it. Images come from files, encoded bytes, another surface, or a read-back of the screen or a
 * RenderTexture. Changes are written to the surface and set _changed; DeviceTexture uploads them
 * the next time the copy is asked for, and makes a new copy when the renderer's generation has
 * moved on. After a failed allocation the surface is null and the image reports size 0 by 0.
 */
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Asset.h"

namespace engine {
namespace {

const Logger log{"render"};
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

// pitch is the row length in bytes and may include padding, so rows are found by bytes and not by
// width.
inline Uint32* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

inline Color32 Unpack(Uint32 p) {
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
            static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)};
}

// Alpha goes in the top byte: {1, 2, 3, 255} becomes 0xFF010203. Unpack is the inverse.
inline Uint32 Pack(Color32 c) {
    return (Uint32{c.a} << 24) | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | Uint32{c.b};
}

// Returns a new surface and leaves source to its owner. Blending is off so that a later blit
// copies alpha instead of mixing with it.
SDL_Surface* ToArgb(SDL_Surface* source) {
    if (!source) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(source, kFormat, 0);
    if (converted) SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);
    return converted;
}

// PNG encoding into memory: an SDL stream that appends to a byte vector.
Sint64 GrowingSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<Bytes*>(rw->hidden.unknown.data1)->size());
}
// Answers only a query for the position. Since writes append, the current position is the end; a
// real move gets -1, the error value of a seek.
Sint64 GrowingSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return GrowingSize(rw);
    return -1;
}
size_t GrowingRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
size_t GrowingWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<Bytes*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    // SDL expects the number of objects written, not bytes.
    return count;
}
int GrowingClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// Texture assets: "sprites/Hero" or "sprites/Hero.png".
[[maybe_unused]] const bool kLoaderRegistered = [] {
    Assets::RegisterLoader<Texture2D>([](const std::string& fullPath) -> std::shared_ptr<Texture2D> {
        std::error_code ec;
        std::filesystem::path path = fullPath;
        // The name is tried as given first; += appends instead of replacing an extension, so
        // "Hero.v2" becomes "Hero.v2.png".
        if (!std::filesystem::is_regular_file(path, ec)) path += ".png";
        if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
        return Texture2D::TryLoad(path);
    });
    return true;
}();

}  // namespace

Color32 Color32::FromColor(Color c) {
    auto channel = [](float v) {
        // Rounds to nearest: 0.5 scales to 127.5 and becomes 128. Clamping first keeps
        // out-of-range colours from wrapping round in the cast.
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Sizes below 1 are raised to 1, which keeps the 0..w-1 clamps elsewhere valid. The image starts
// fully transparent.
Texture2D::Texture2D(int width, int height)
    : _surface(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, kFormat)) {
    if (!_surface) {
        log.Error("a {}x{} image could not be made: {}", width, height, SDL_GetError());
        return;
    }
    SDL_SetSurfaceBlendMode(_surface, SDL_BLENDMODE_NONE);
    SDL_FillRect(_surface, nullptr, 0);
}

Texture2D::Texture2D(SDL_Surface* adopted) : _surface(adopted) {}

Texture2D::~Texture2D() {
    RenderModule::BeforeTextureChange(this);
    // SDL frees a renderer's textures with it, so a handle from an earlier generation is already
    // gone and must not be destroyed again.
    if (_device && RenderModule::Current() && _deviceGeneration == RenderModule::generation())
        SDL_DestroyTexture(_device);
    if (_surface) SDL_FreeSurface(_surface);
}

std::shared_ptr<Texture2D> Texture2D::TryLoad(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        log.Warning("{}: not a readable image ({})", file.string(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* converted = ToArgb(loaded);
    SDL_FreeSurface(loaded);
    if (!converted) {
        log.Warning("{}: could not be converted ({})", file.string(), SDL_GetError());
        return nullptr;
    }
    return std::shared_ptr<Texture2D>(new Texture2D(converted));
}

std::shared_ptr<Texture2D> Texture2D::TryDecode(ByteView encoded) {
    if (encoded.empty()) {
        log.Warning("no image bytes to decode");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size()));
    // The 1 hands the stream to SDL_image to close, so it is not closed here.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        log.Warning("the image bytes could not be decoded ({})", IMG_GetError());
        return nullptr;
    }
    SDL_Surface* converted = ToArgb(loaded);
    SDL_FreeSurface(loaded);
    if (!converted) return nullptr;
    return std::shared_ptr<Texture2D>(new Texture2D(converted));
}

std::shared_ptr<Texture2D> Texture2D::FromSurface(const SDL_Surface& surface) {
    SDL_Surface* converted = ToArgb(const_cast<SDL_Surface*>(&surface));
    if (!converted) {
        log.Error("a surface could not be copied: {}", SDL_GetError());
        // Callers get a 1x1 transparent image on failure, not the nullptr of TryLoad and
        // TryDecode.
        return std::make_shared<Texture2D>(1, 1);
    }
    return std::shared_ptr<Texture2D>(new Texture2D(converted));
}

int Texture2D::width() const {
    return _surface ? _surface->w : 0;
}
int Texture2D::height() const {
    return _surface ? _surface->h : 0;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (!_surface) return {};
    // Reads past the edge repeat it: (9, -1) in a 4x4 image reads (3, 0). SetPixel32 ignores such
    // positions instead.
    x = std::clamp(x, 0, _surface->w - 1);
    y = std::clamp(y, 0, _surface->h - 1);
    return Unpack(Row(_surface, y)[x]);
}

Color Texture2D::GetPixel(int x, int y) const {
    return GetPixel32(x, y).ToColor();
}

void Texture2D::SetPixel32(int x, int y, Color32 color) {
    RenderModule::BeforeTextureChange(this);
    if (!_surface || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return;
    Row(_surface, y)[x] = Pack(color);
    // Only marks the device copy as stale; any number of edits before its next use costs one
    // upload of the whole image.
    _changed = true;
}

void Texture2D::SetPixel(int x, int y, Color color) {
    SetPixel32(x, y, Color32::FromColor(color));
}

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out;
    GetPixels32({0, 0, width(), height()}, out);
    return out;
}

void Texture2D::GetPixels32(const RectInt& area, std::vector<Color32>& out) const {
    out.clear();
    if (!_surface || area.width <= 0 || area.height <= 0) return;
    out.reserve(static_cast<size_t>(area.width) * area.height);
    for (int y = area.y; y < area.y + area.height; ++y) {
        // Rows and columns outside the image are clamped, so out receives width * height pixels;
        // area {-1, 0, 3, 1} yields columns 0, 0, 1 of the top row.
        const Uint32* row = Row(_surface, std::clamp(y, 0, _surface->h - 1));
        for (int x = area.x; x < area.x + area.width; ++x)
            out.push_back(Unpack(row[std::clamp(x, 0, _surface->w - 1)]));
    }
}

bool Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    RenderModule::BeforeTextureChange(this);
    if (!_surface) return false;
    // The list must fit exactly, row by row from the top: a 4x3 image takes 12 pixels.
    if (pixels.size() != static_cast<size_t>(_surface->w) * _surface->h) {
        log.Warning("SetPixels32 got {} pixels for a {}x{} image; ignored", pixels.size(), _surface->w,
                    _surface->h);
        return false;
    }
    size_t i = 0;
    for (int y = 0; y < _surface->h; ++y) {
        Uint32* row = Row(_surface, y);
        for (int x = 0; x < _surface->w; ++x) row[x] = Pack(pixels[i++]);
    }
    _changed = true;
    return true;
}

void Texture2D::Fill(Color32 color) {
    RenderModule::BeforeTextureChange(this);
    if (!_surface) return;
    SDL_FillRect(_surface, nullptr, Pack(color));
    _changed = true;
}

void Texture2D::MakeOpaque() {
    RenderModule::BeforeTextureChange(this);
    if (!_surface) return;
    const Uint32 alpha = _surface->format->Amask;
    for (int y = 0; y < _surface->h; ++y) {
        Uint32* row = Row(_surface, y);
        for (int x = 0; x < _surface->w; ++x) row[x] |= alpha;
    }
    _changed = true;
}

bool Texture2D::ReadPixels(const RenderTexture* source, const RectInt& area, int destX, int destY) {
    RenderModule* module = RenderModule::Current();
    if (!module || !module->display().renderer() || !_surface) return false;
    // Reading switches the render target below, which would take it from a camera in the middle of
    // its drawing.
    if (module->drawing()) {
        log.Warning("ReadPixels was called while a camera draws; ignored");
        return false;
    }
    if (!source) module->EnsureScreenPicture();
    auto* target = const_cast<RenderTexture*>(source);
    int sourceW = target ? target->width() : module->display().width();
    int sourceH = target ? target->height() : module->display().height();
    // The part of `area` inside the source that also lands inside this image.
    int x0 = std::max({area.x, 0, area.x - destX});
    int y0 = std::max({area.y, 0, area.y - destY});
    // With area.x -10, width 100, destX 0, a source 640 wide and an image 50 wide, x runs from 0
    // up to 40: the left bound comes from the source's edge, the right one from this image's.
    // Those columns land at 10 to 49.
    int x1 = std::min({area.x + area.width, sourceW, area.x + (_surface->w - destX)});
    int y1 = std::min({area.y + area.height, sourceH, area.y + (_surface->h - destY)});
    // No overlap counts as success with nothing copied.
    if (x1 <= x0 || y1 <= y0) return true;
    if (target && !target->DeviceTexture()) return false;
    module->SetTarget(target);
    SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    // The start moves by as much as was clipped off, and passing the surface's pitch makes each
    // row land under the previous one inside this image.
    Uint32* first = Row(_surface, destY + (y0 - area.y)) + destX + (x0 - area.x);
    int result = SDL_RenderReadPixels(module->display().renderer(), &rect, kFormat, first, _surface->pitch);
    // Set back to the screen before the result is checked, so a failed read does not leave the
    // target switched.
    module->SetTarget(nullptr);
    if (result != 0) {
        log.Warning("pixels could not be read back: {}", SDL_GetError());
        return false;
    }
    if (!target) {  // the screen is opaque
        for (int y = 0; y < rect.h; ++y) {
            Uint32* row = Row(_surface, destY + (y0 - area.y) + y) + destX + (x0 - area.x);
            for (int x = 0; x < rect.w; ++x) row[x] |= 0xFF000000u;
        }
    }
    _changed = true;
    return true;
}

namespace {

Bytes EncodeSurface(SDL_Surface* surface) {
    Bytes out;
    if (!surface) return out;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return out;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = GrowingSize;
    rw->seek = GrowingSeek;
    rw->read = GrowingRead;
    rw->write = GrowingWrite;
    rw->close = GrowingClose;
    // The stream writes straight into out, which must outlive it; the save call below closes the
    // stream, and GrowingClose frees it, before out is returned.
    rw->hidden.unknown.data1 = &out;
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
        log.Warning("a PNG could not be encoded: {}", IMG_GetError());
        // Drops a half-written picture, so that callers can take an empty result as failure.
        out.clear();
    }
    return out;
}

}  // namespace

Bytes Texture2D::EncodeToPNG() const {
    return EncodeSurface(_surface);
}

Bytes Texture2D::EncodeToRGBPNG() const {
    if (!_surface) return {};
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(_surface, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) {
        log.Warning("a picture could not be made RGB: {}", SDL_GetError());
        return {};
    }
    Bytes out = EncodeSurface(rgb);
    SDL_FreeSurface(rgb);
    return out;
}

bool Texture2D::TrySavePNG(const std::filesystem::path& file) const {
    Bytes png = EncodeToPNG();
    // Stops before the file is touched, so a failed encoding leaves an existing picture in place.
    if (png.empty()) return false;
    return Files::TryWriteReplacing(file, ByteView(png));
}

SDL_Texture* Texture2D::DeviceTexture() {
    RenderModule* module = RenderModule::Current();
    if (!module || !_surface) return nullptr;
    SDL_Renderer* renderer = module->display().renderer();
    if (!renderer) return nullptr;
    std::uint64_t generation = RenderModule::generation();
    if (_device && _deviceGeneration != generation) _device = nullptr;  // went with its renderer
    if (!_device) {
        _device = SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_STATIC, _surface->w, _surface->h);
        if (!_device) {
            log.Warning("a {}x{} texture could not be made: {}", _surface->w, _surface->h, SDL_GetError());
            return nullptr;
        }
        _deviceGeneration = generation;
        SDL_SetTextureBlendMode(_device, SDL_BLENDMODE_BLEND);
        // A new texture has no defined pixels yet, so the upload below is forced.
        _changed = true;
    }
    if (_changed) {
        RenderModule::BeforeTextureChange(this);  // queued draws must use the old pixels
        SDL_UpdateTexture(_device, nullptr, _surface->pixels, _surface->pitch);
        _changed = false;
        static std::atomic<std::uint64_t> stamps{0};
        // One counter serves every Texture2D, so two images do not share a stamp and a cache keyed
        // by it cannot confuse them. Counting from 1 leaves 0 free for "none".
        _stamp = ++stamps;
    }
    return _device;
}

}  // namespace engine
