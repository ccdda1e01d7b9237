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
    /// The screen's picture was made (an off-screen run may skip it, see DisplayOptions::drawEvery).
    bool screenDrawn = false;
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
    /// The screen's picture of the frame under way (between frames: of the next one) is made
    /// even where an off-screen run would skip it. Reading the screen back (ScreenCapture,
    /// Texture2D::ReadPixels) makes a skipped picture on its own, of the scene as it then stands.
    static void RequestPicture();
};

}  // namespace engine
