/*
 * A hand-operated panel for trying stage parts one at a time. Each button method acts on one
 * linked part or on the shared runtime data, and Update writes the resulting values to a status
 * label every frame, so the effect of a click can be read off at once. The links are optional: a
 * method whose part is missing does nothing, and the label shows 0 or "off" in its place.
 */
#include "devtools/StagePartsDevDriver.h"

#include <fmt/format.h>

#include <cmath>

#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/render/Camera.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "stage/CameraAdjuster.h"
#include "stage/older/ScoreManager.h"
#include "stage/scenery/CameraRenderTexture.h"
#include "stage/scenery/StageCameraController.h"

namespace morvella {

void StagePartsDevDriver::Reflect(engine::Reflector& r) {
    r("_adjuster", _adjuster)("_follower", _follower)("_tint", _tint)("_scores", _scores)("_status", _status);
}

void StagePartsDevDriver::ZoomOut() {
    if (CameraAdjuster* a = _adjuster.get()) a->ChangeZoomLevel(1, 2);
}

void StagePartsDevDriver::ZoomIn() {
    if (CameraAdjuster* a = _adjuster.get()) a->ChangeZoomLevel(0, 2);
}

void StagePartsDevDriver::ShiftCamera() {
    // Flips between two offsets: the first click moves x to 3, the next back to 0. Only x changes;
    // z stays at -10 in both.
    _shifted = !_shifted;
    if (CameraAdjuster* a = _adjuster.get()) a->SetPositionOffset({_shifted ? 3.0f : 0.0f, 0, -10}, 1);
}

void StagePartsDevDriver::StepFollower() {
    // Moves the follower by a single update per click, so its steps can be watched one by one.
    if (Levels::StageCameraController* f = _follower.get()) f->UpdatePosition();
}

void StagePartsDevDriver::ToggleTint() {
    if (CameraRenderTexture* t = _tint.get()) t->set_enabled(!t->enabled());
}

void StagePartsDevDriver::FallFaster() {
    // Falling is negative y, so each click takes off another 20 and keeps x: from 0 to -20, then
    // -40. The speed is shared runtime data, not a field of this panel.
    const engine::Vector2 v = MVRuntimeData::CurrentSpeed();
    MVRuntimeData::set_CurrentSpeed({v.x, v.y - 20});
}

void StagePartsDevDriver::StopFall() {
    MVRuntimeData::set_CurrentSpeed({0, 0});
}

void StagePartsDevDriver::AddFarmerScore() {
    ScoreManager* scores = _scores.get();
    if (!scores) return;
    // Makes two separate entries: a scoring by its name, and a score column whose key the manager
    // derives from the character id. The status line counts them apart, as "scorings" and
    // "earned".
    scores->AddScoring("Get Farmer");
    scores->AddScoreColumnWithKey(scores->ConvertId2CharacterScoreKey("Farmer"));
}

void StagePartsDevDriver::Retry() {
    // Raises the shared retry event; what happens next is up to its listeners.
    MVRuntimeEvents::OnRetryGame().Invoke();
}

void StagePartsDevDriver::Update() {
    engine::Text* status = _status.get();
    if (!status) return;
    const CameraAdjuster* adjuster = _adjuster.get();
    // The camera is looked up on the adjuster's own object, so without an adjuster, or a camera
    // beside it, the size reads 0.0.
    const engine::Camera* camera =
        adjuster ? adjuster->sceneObject()->GetComponent<engine::Camera>() : nullptr;
    const ScoreManager* scores = _scores.get();
    const CameraRenderTexture* tint = _tint.get();
    // The fall is shown without its sign and decimals: a y speed of -40 reads "fall 40".
    status->set_text(
        fmt::format("size {:.1f}  fall {:.0f}  tint {}\nscorings {}  earned {}",
                    camera ? camera->orthographicSize() : 0.0f, std::fabs(MVRuntimeData::CurrentSpeed().y),
                    tint && tint->enabled() ? "on" : "off", scores ? scores->scoringList().size() : 0,
                    scores ? scores->GetEarningScoreList().size() : 0));
}

MV_REGISTER_COMPONENT(StagePartsDevDriver);
// Scene buttons call these methods by name, so a renamed method needs the same change in the scene
// data.
MV_REGISTER_METHOD(StagePartsDevDriver, ZoomOut);
MV_REGISTER_METHOD(StagePartsDevDriver, ZoomIn);
MV_REGISTER_METHOD(StagePartsDevDriver, ShiftCamera);
MV_REGISTER_METHOD(StagePartsDevDriver, StepFollower);
MV_REGISTER_METHOD(StagePartsDevDriver, ToggleTint);
MV_REGISTER_METHOD(StagePartsDevDriver, FallFaster);
MV_REGISTER_METHOD(StagePartsDevDriver, StopFall);
MV_REGISTER_METHOD(StagePartsDevDriver, AddFarmerScore);
MV_REGISTER_METHOD(StagePartsDevDriver, Retry);

}  // namespace morvella
