/*
 * Copies what the display currently shows into a memory image, and can pass that image on to its
 * PNG writer.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
const Logger log{"render"};
}  // namespace

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    RenderModule* module = RenderModule::Current();
    if (!module || !module->display().renderer()) return nullptr;
    auto picture = std::make_shared<Texture2D>(module->display().width(), module->display().height());
    // A null source means the screen. A failed read drops the blank picture, so a caller gets
    // either real pixels or nullptr.
    if (!picture->ReadPixels(nullptr, {0, 0, picture->width(), picture->height()})) return nullptr;
    return picture;
}

bool ScreenCapture::TryCaptureScreenshot(const std::filesystem::path& file) {
    auto picture = CaptureScreenshotAsTexture();
    if (!picture) {
        log.Warning("no screen to capture into {}", file.string());
        return false;
    }
    return picture->TrySavePNG(file);
}

}  // namespace engine
