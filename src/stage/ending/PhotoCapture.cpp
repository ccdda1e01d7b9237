/*
 * Answers a photo request from a routine that waits for the end of the frame and then hands over
 * the whole screen, whatever mode was asked for.
 */
#include "stage/ending/PhotoCapture.h"

#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/routines/Routine.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(ScreenPhotoCapture);

namespace {

engine::Routine CaptureAtEndOfFrame(const std::function<void(BasePhotoCapture::Picture)>& done) {
    // Copied before the wait, because Take's argument does not outlive it.
    std::function<void(BasePhotoCapture::Picture)> callback = done;
    co_await engine::EndOfFrame();
    if (callback) callback(engine::ScreenCapture::CaptureScreenshotAsTexture());
}

}  // namespace

void ScreenPhotoCapture::Take(ScreenshotMode, std::function<void(Picture)> done) {
    StartRoutine(CaptureAtEndOfFrame(done));
}

}  // namespace morvella
