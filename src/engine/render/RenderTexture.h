#pragma once
// A picture a camera draws into instead of the screen (`Camera::set_targetTexture`), and that
// can itself be drawn (a sprite or UI image of it) or read back into a Texture2D. Made in code
// (`std::make_shared<RenderTexture>(w, h)`) or as an asset: {"_width": 256, "_height": 256}.

#include <memory>

#include "engine/render/Texture.h"
#include "engine/scene/Asset.h"

namespace engine {

class Texture2D;

class RenderTexture final : public Texture, public Asset {
public:
    RenderTexture() = default;
    /// Sizes below 1 become 1.
    RenderTexture(int width, int height);
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const override { return _width; }
    int height() const override { return _height; }
    /// Changes the size; the picture is lost.
    void Resize(int width, int height);

    /// A copy of the pixels as they stand (transparent while nothing has been drawn).
    std::shared_ptr<Texture2D> ToTexture2D() const;

    void Reflect(Reflector& r) override;

protected:
    SDL_Texture* DeviceTexture() override;

private:
    friend class RenderModule;
    friend class Texture2D;
    void Release();
    int _width = 256;
    int _height = 256;
    SDL_Texture* _device = nullptr;
    std::uint64_t _deviceGeneration = 0;
};

}  // namespace engine
