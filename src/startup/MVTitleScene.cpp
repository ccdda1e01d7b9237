/*
 * Leaves the title for the play area in one of two ways: a white fade started by a mouse release,
 * or a camera zoom started by a call to ZoomToMain. Both switch the main area on first and the
 * title area off later, so the two overlap during the change. `_isTransitioned` is raised at the
 * start of either and blocks further taps until the finishing callback lowers it. The zoom only
 * sets up two tweens; FixedUpdate advances them and moves the camera.
 */
#include "startup/MVTitleScene.h"

#include "audio/olvend/MVSoundController.h"
#include "chain/MVWorld.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "ui/MVTransition.h"

namespace morvella {
namespace {

const engine::Logger log{"title"};

// Wraps a curve as an easing function: the curve's value at t is scaled by d and offset by b, so a
// value of 0.5 with b = 3 and d = 4 gives 5. The curve is copied into the lambda, so the result
// does not depend on the component's field staying alive.
IntrpProc CurveProc(const engine::AnimationCurve& curve) {
    return [curve](float b, float d, float t) { return curve.Evaluate(t) * d + b; };
}

}  // namespace

MV_REGISTER_COMPONENT(MVTitleScene);

void MVTitleScene::Reflect(engine::Reflector& r) {
    r("cam", _cam)("camPosCurve", _camPosCurve)("camSizeCurve", _camSizeCurve);
}

void MVTitleScene::set_cam(engine::Camera* camera) {
    _cam.Reset(camera);
}

void MVTitleScene::Awake() {
    _intrpCamPos = IntrpVector3({}, {}, IntrpType::EaseInOut);
    _intrpCamSize = IntrpFloat(0, 0, IntrpType::EaseInOut);
    // Holds the game back while the title is up; the white-out's callback sets it to true again.
    MVRuntimeData::set_CanStartGame(false);
}

void MVTitleScene::Update() {
    // Without this check a second release during a fade or zoom would start another white-out over
    // it.
    if (_isTransitioned) return;
    if (engine::Input::GetMouseButtonUp(0)) StartWhiteOut();
}

void MVTitleScene::FadeOutMusic(float seconds) {
    using Olvend::SoundManager::MVSoundController;
    MVWorld* world = MVWorld::Instance();
    MVSoundController* sound = world ? world->soundController() : nullptr;
    if (!sound) return;
    // The volume change takes `seconds` to finish and the controller may be gone by then, so the
    // callback goes through a reference it can test.
    engine::Ref<MVSoundController> ref(sound);
    sound->SetBGMVolume(seconds, 0, [ref] {
        if (MVSoundController* s = ref.get()) s->StopBGM();
    });
}

void MVTitleScene::StartWhiteOut() {
    // Raised before anything else, so Update ignores taps from this point on.
    _isTransitioned = true;
    MVWorld* world = MVWorld::Instance();
    if (world) world->SetActiveOfScene(MVWorld::SceneOf::Main, true);
    FadeOutMusic(1);
    MVTransition* transition = MVTransition::instance();
    if (!transition) {
        log.Warning("No fade overlay: the title stays up");
        return;
    }
    transition->SetColor(engine::Color::white());
    // The routine runs on the overlay, not on this component, and can outlive the title; hence the
    // reference and the null test inside the callback.
    engine::Ref<MVTitleScene> self(this);
    transition->StartRoutine(transition->FadeOutIn(1, 0.5f,
                                                   [self] {
                                                       MVTitleScene* title = self.get();
                                                       if (!title) return;
                                                       // Drops the zoom's handler, so a zoom still under
                                                       // way does not also run OnZoomFinished.
                                                       title->_intrpCamPos.onFinish = {};
                                                       if (MVWorld* w = MVWorld::Instance())
                                                           w->SetActiveOfScene(MVWorld::SceneOf::Title,
                                                                               false);
                                                       title->_isTransitioned = false;
                                                       MVRuntimeData::set_CanStartGame(true);
                                                   },
                                                   {}));
}

void MVTitleScene::ZoomToMain() {
    engine::Camera* camera = _cam.get();
    if (!camera) return;
    _isTransitioned = true;
    // Both tweens start from the camera's present size and position, so the view does not jump
    // when the zoom begins.
    _intrpCamSize.SetFromAndTo(camera->orthographicSize(), kMainSize);
    _intrpCamSize.SetDelay(kZoomSeconds);
    _intrpCamSize.set_proc(CurveProc(_camSizeCurve));
    _intrpCamPos.SetFromAndTo(camera->transform().position(), kMainPosition);
    _intrpCamPos.SetDelay(kZoomSeconds);
    _intrpCamPos.set_proc(CurveProc(_camPosCurve));
    // Only the position tween reports the end; the size tween is given the same 2 s, so one
    // handler serves both.
    _intrpCamPos.onFinish = [this](engine::Vector3) { OnZoomFinished(); };
    _intrpCamSize.Interpolate();
    _intrpCamPos.Interpolate();
    if (MVWorld* world = MVWorld::Instance()) world->SetActiveOfScene(MVWorld::SceneOf::Main, true);
    _loadedMain = true;
    FadeOutMusic(kZoomSeconds);
}

void MVTitleScene::OnZoomFinished() {
    _intrpCamPos.onFinish = {};
    if (MVWorld* world = MVWorld::Instance()) {
        world->SetActiveOfScene(MVWorld::SceneOf::Title, false);
        world->RemoveObjectsOutsideCamera(_cam.get());
    }
    _isTransitioned = false;
}

void MVTitleScene::FixedUpdate() {
    float dt = engine::Time::fixedDeltaTime();
    engine::Camera* camera = _cam.get();
    // The tween is advanced before the camera is tested, so it keeps running even if the camera
    // has been destroyed. Swapping the two operands would freeze it in that case.
    if (_intrpCamPos.Update(dt) && camera) camera->transform().set_position(_intrpCamPos.value());
    if (_intrpCamSize.Update(dt) && camera) camera->set_orthographicSize(_intrpCamSize.value());
    // Counts the main area as loaded once the glide is more than half done; the flag is never
    // lowered again here.
    if (!_loadedMain && _intrpCamPos.t() > 0.5f) _loadedMain = true;
}

}  // namespace morvella
