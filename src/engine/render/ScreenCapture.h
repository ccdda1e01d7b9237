#pragma once
// Pictures of the screen as it stands: after a frame's drawing (in an end-of-frame routine or
// between frames) that is the whole frame, screen-space UI included. A single camera is
// captured by pointing it at a RenderTexture and calling Camera::Render.

#include <filesystem>
#include <memory>

namespace engine {

class Texture2D;

class ScreenCapture {
public:
    /// The screen's pixels (opaque); nullptr when no display is open.
    static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
    /// Writes the screen as a PNG (crash-safe replacing write); false, logged, on failure.
    static bool TryCaptureScreenshot(const std::filesystem::path& file);
};

}  // namespace engine
