#pragma once
// Drawing outside the cameras' own passes: copying pictures through a material, the
// screen-space drawers (UI) that go after every camera, and the last frame's figures.

#include "engine/render/ScreenDrawer.h"

namespace engine {

class Texture;
class RenderTexture;
class Material;

struct RenderStats {
    int cameras = 0;
    int renderersDrawn = 0;
    int drawCalls = 0;
};

class Graphics {
public:
    /// Draws `source` stretched over `destination` (null: the screen, or inside
    /// ICameraImageEffect::OnRenderImage the camera's place on it), replacing what was there.
    /// With a material: tinted by its "_Color" and shifted by its "_MainTex" offset (wrapping).
    static void Blit(Texture& source, RenderTexture* destination, const Material* material = nullptr);
    /// `drawer` must stay alive until removed.
    static void AddScreenDrawer(IScreenDrawer* drawer);
    static void RemoveScreenDrawer(IScreenDrawer* drawer);
    static RenderStats lastFrameStats();
};

}  // namespace engine
