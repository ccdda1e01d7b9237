/*
 * Turns the HUD's swipe and flick events into move and thrust calls on a chain controller. Start
 * fills in unset references and subscribes to both observers; after that each recognized swipe
 * reaches OnDrag and each flick reaches OnFlick. The callbacks capture `this`, so both
 * subscriptions are tied to this component with AddTo.
 */
#include "devtools/MVControllerTester.h"

#include "chain/PeltoCharacter.h"
#include "core/input/UIFlickObserver.h"
#include "core/input/UISwipeObserver.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/MainSceneMaster.h"
#include "ui/MainSceneUI.h"

namespace morvella {
namespace {

// Compared with the dot product of two unit vectors, which is the cosine of the angle between
// them: 0.7 admits flicks up to about 45.6° off an axis.
constexpr float kFlickAlignment = 0.7f;

float Dot(engine::Vector2 a, engine::Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

}  // namespace

MV_REGISTER_COMPONENT(MVControllerTester);

void MVControllerTester::Reflect(engine::Reflector& r) {
    r("_controller", _controller)("_horizontalMoveMode", _horizontalMoveMode)("_transformCamera",
                                                                              _transformCamera);
    r("_horizontalMoveThreshold", _horizontalMoveThreshold)("_horizontalThrustThreshold",
                                                            _horizontalThrustThreshold);
}

void MVControllerTester::Start() {
    _mvm = MorvellaManager::instance();
    // In a scene of its own beside the stage's, it finds the stage's controller and camera.
    if (!_controller.get())
        if (MainSceneMaster* master = MainSceneMaster::instance()) _controller = master->playerController();
    if (!_transformCamera.get()) _transformCamera = engine::Camera::main();
    MainSceneUI* hud = MainSceneUI::instance();
    // Without a HUD no gestures are bound, but OnDrag and OnFlick can still be called directly.
    if (!hud) return;
    if (Common::UI::UISwipeObserver* swipe = hud->swipeObserver())
        swipe->recognized()
            .Subscribe([this](Common::UI::UISwipeObserver* s) {
                OnDrag(s->screenPosition(), s->prevScreenPosition(), s->startScreenPosition());
            })
            .AddTo(this);
    if (Common::UI::UIFlickObserver* flick = hud->flickObserver())
        flick->recognized()
            .Subscribe([this](Common::UI::UIFlickObserver* f) { OnFlick(f->screenFlickVector()); })
            .AddTo(this);
}

void MVControllerTester::OnDrag(engine::Vector2 current, engine::Vector2 prev, engine::Vector2 start) {
    MVControllerBase* controller = _controller.get();
    if (!controller) return;
    float delta = 0;
    switch (_horizontalMoveMode) {
        case HorizontalMoveMode::DeltaFromPrev:
            delta = current.x - prev.x;
            break;
        case HorizontalMoveMode::DeltaFromStart:
            delta = current.x - start.x;
            break;
        case HorizontalMoveMode::DeltaFromPlayer: {
            engine::Camera* camera = _transformCamera.get();
            MorvellaManager* mvm = _mvm.get();
            PeltoCharacter* head = mvm ? mvm->Underside() : nullptr;
            // With no camera or head there is no screen position to compare with, so this drag
            // frame steers nowhere.
            if (!camera || !head) return;
            // Both x values are screen pixels: a pointer at 500 and a head at 420 give 80, which
            // is beyond a threshold of 10 and moves right.
            delta = current.x - camera->WorldToScreenPoint(head->transform().position()).x;
            break;
        }
    }
    // The threshold is a dead zone on both sides: at 10, deltas from -10 to 10 inclusive move
    // nothing.
    if (delta > _horizontalMoveThreshold)
        controller->MoveRight();
    else if (delta < -_horizontalMoveThreshold)
        controller->MoveLeft();
}

void MVControllerTester::OnFlick(engine::Vector2 screenVector) {
    MVControllerBase* controller = _controller.get();
    const engine::Vector2 v = screenVector.normalized();
    if (!controller) return;
    // 0.7 is slightly below cos 45° (about 0.707), so an exact diagonal passes two tests and the
    // earlier one wins: (0.707, -0.707) thrusts right, not down. A flick straight up matches none.
    if (Dot(v, engine::Vector2::right()) > kFlickAlignment)
        controller->ThrustRight();
    else if (Dot(v, engine::Vector2::left()) > kFlickAlignment)
        controller->ThrustLeft();
    else if (Dot(v, engine::Vector2::down()) > kFlickAlignment)
        controller->ThrustDown();
}

}  // namespace morvella
