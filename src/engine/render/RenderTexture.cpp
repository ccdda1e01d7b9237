/*
 * Keeps a picture's size and makes its SDL target texture lazily, on the first DeviceTexture call
 * with a display open. The texture is stamped with the device generation it was made under, and
 * that stamp is compared before the pointer is used or destroyed. Resize and the destructor both
 * drop the texture through Release.
 */
#include "engine/render/RenderTexture.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {
const Logger log{"render"};
}  // namespace

MV_REGISTER_ASSET(RenderTexture);

RenderTexture::RenderTexture(int width, int height)
    : _width(std::max(1, width)), _height(std::max(1, height)) {}

RenderTexture::~RenderTexture() {
    Release();
}

void RenderTexture::Release() {
    RenderModule::BeforeTextureChange(this);
    // A device renderer takes its textures with it, so a handle from another generation is already
    // freed and must not be destroyed again.
    if (_device && RenderModule::Current() && _deviceGeneration == RenderModule::generation())
        SDL_DestroyTexture(_device);
    _device = nullptr;
}

void RenderTexture::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // Compared after clamping, so asking a 1x1 texture for 0x0 keeps its picture.
    if (width == _width && height == _height) return;
    Release();
    _width = width;
    _height = height;
}

std::shared_ptr<Texture2D> RenderTexture::ToTexture2D() const {
    auto copy = std::make_shared<Texture2D>(_width, _height);
    copy->ReadPixels(this, {0, 0, _width, _height});
    return copy;
}

void RenderTexture::Reflect(Reflector& r) {
    r("_width", _width)("_height", _height);
    // Loaded sizes bypass the constructor, so its minimum of 1 is applied again.
    if (r.reading()) {
        _width = std::max(1, _width);
        _height = std::max(1, _height);
    }
}

SDL_Texture* RenderTexture::DeviceTexture() {
    RenderModule* module = RenderModule::Current();
    if (!module) return nullptr;
    SDL_Renderer* renderer = module->display().renderer();
    if (!renderer) return nullptr;
    std::uint64_t generation = RenderModule::generation();
    if (_device && _deviceGeneration != generation) _device = nullptr;
    if (!_device) {
        // Made cleared (transparent black).
        _device =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, _width, _height);
        // _device stays null on failure, so a later call tries, and may log, again.
        if (!_device) {
            log.Warning("a {}x{} render texture could not be made: {}", _width, _height, SDL_GetError());
            return nullptr;
        }
        _deviceGeneration = generation;
        SDL_SetTextureBlendMode(_device, SDL_BLENDMODE_BLEND);
    }
    return _device;
}

}  // namespace engine
