#pragma once
// Implemented by a component on a camera's object to pass the camera's picture through an
// effect: the camera then draws into `source` and the effect must put the result into
// `destination` (null: the camera's place on the screen), usually with Graphics::Blit.

namespace engine {

class RenderTexture;

class ICameraImageEffect {
public:
    virtual ~ICameraImageEffect() = default;
    virtual void OnRenderImage(RenderTexture& source, RenderTexture* destination) = 0;
};

}  // namespace engine
