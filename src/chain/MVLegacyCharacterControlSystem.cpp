/*
 * Relays the three observers' events into the component's own subjects, which in turn open and
 * close two per-frame streams. One stream runs Hold and the other Swipe; flicks bypass the streams
 * and go straight to their handler. Each route asks CanSteer before calling the controller, while
 * the touch effect is shown, moved and hidden whether or not steering is allowed.
 */
#include "chain/MVLegacyCharacterControlSystem.h"

#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

using Common::UI::UIFlickObserver;
using Common::UI::UISwipeObserver;

// Call this before Start, which subscribes to the observers set at that time. Setting others later
// changes what Hold and Swipe read, but not whose events are heard.
void MVLegacyCharacterControlSystem::set_observers(Common::UI::UIClickObserver* click, UISwipeObserver* swipe,
                                                   UIFlickObserver* flick) {
    _clickObserver.Reset(click);
    _swipeObserver.Reset(swipe);
    _flickObserver.Reset(flick);
}

void MVLegacyCharacterControlSystem::Start() {
    // An observer that is not set is skipped and its gesture stays silent. The lambdas capture
    // this, so AddTo(this) is needed to end each subscription with the component.
    if (auto* click = _clickObserver.get()) {
        click->down()
            .Subscribe([this](const engine::PointerEventData& ev) {
                ShowTouchEffect();
                // Stored before the subject fires, so a subscriber that reads pointerDownEv() sees
                // the new press and not the previous one.
                _pointerDownEv = ev;
                _onPointerDown.OnNext({});
            })
            .AddTo(this);
        click->up()
            .Subscribe([this] {
                HideTouchEffect();
                _onPointerUp.OnNext({});
            })
            .AddTo(this);
    }
    if (auto* swipe = _swipeObserver.get()) {
        swipe->begun()
            .Subscribe([this] {
                ShowTouchEffect();
                // This one signal ends the holding stream and opens the swiping stream, handing
                // the steering from Hold to Swipe.
                _onSwipeBegun.OnNext({});
            })
            .AddTo(this);
        swipe->ended()
            .Subscribe([this] {
                HideTouchEffect();
                _onSwipeEnded.OnNext({});
            })
            .AddTo(this);
    }
    if (auto* flick = _flickObserver.get())
        flick->recognized().Subscribe([this](UIFlickObserver* f) { OnFlickRecognized(f); }).AddTo(this);

    _sbm.Reset(MorvellaManager::instance());

    // Holding: from a press until its release or a swipe beginning, then the next press.
    engine::UpdateStream::EveryUpdate()
        .SkipUntil(onPointerDown())
        .TakeUntil(onPointerUp())
        .TakeUntil(onSwipeBegun())
        .Repeat()
        .Subscribe([this] { Hold(); })
        .AddTo(this);
    // Swiping: from a swipe beginning until it ends.
    engine::UpdateStream::EveryUpdate()
        .SkipUntil(onSwipeBegun())
        .TakeUntil(onSwipeEnded())
        .Repeat()
        .Subscribe([this] { Swipe(); })
        .AddTo(this);
}

bool MVLegacyCharacterControlSystem::CanSteer() const {
    // The first half also guards the callers, which dereference _controller without a check of
    // their own.
    return _controller && MVRuntimeData::CanControlPlayer();
}

float MVLegacyCharacterControlSystem::HorizontalOffset(engine::Vector2 screenPoint) const {
    const engine::Camera* camera = _targetCamera.get();
    const PeltoCharacter* head = _sbm ? _sbm->Underside() : nullptr;
    if (!camera || !head) return 0;
    // A pointer at x 500 with the head at 420 gives 80, to the right. The 0 returned above for a
    // missing camera or head lies inside the threshold, so it steers neither way.
    return screenPoint.x - camera->WorldToScreenPoint(head->transform().position()).x;
}

void MVLegacyCharacterControlSystem::Hold() {
    const Common::UI::UIClickObserver* click = _clickObserver.get();
    // The position stored at the press serves only when the click observer is gone.
    const engine::Vector2 pointer = click ? click->ev().position : _pointerDownEv.position;
    if (CanSteer()) {
        const float d = HorizontalOffset(pointer);
        if (d > HORIZONTAL_THRESHOLD)
            _controller->MoveRight();
        else if (d < -HORIZONTAL_THRESHOLD)
            _controller->MoveLeft();
    }
    // Outside the steering check, so the effect stays under the finger while control is off.
    MoveTouchEffect(pointer);
}

void MVLegacyCharacterControlSystem::Swipe() {
    const UISwipeObserver* swipe = _swipeObserver.get();
    if (!swipe) return;
    const engine::Vector2 pointer = swipe->screenPosition();
    if (CanSteer()) {
        // Measured afresh each frame against the moving head, so the direction can flip in
        // mid-swipe when the head passes the finger.
        const float d = HorizontalOffset(pointer);
        if (d > HORIZONTAL_THRESHOLD)
            _controller->MoveRightPowerfully();
        else if (d < -HORIZONTAL_THRESHOLD)
            _controller->MoveLeftPowerfully();
    }
    MoveTouchEffect(pointer);
}

void MVLegacyCharacterControlSystem::OnSwipeRecognized(UISwipeObserver* swipe) {
    if (!swipe || !CanSteer()) return;
    const float d = HorizontalOffset(swipe->screenPosition());
    if (d > HORIZONTAL_THRESHOLD)
        _controller->MoveRight();
    else if (d < -HORIZONTAL_THRESHOLD)
        _controller->MoveLeft();
    MoveTouchEffect(swipe->screenPosition());
}

void MVLegacyCharacterControlSystem::OnFlickRecognized(UIFlickObserver* flick) {
    if (!flick || !CanSteer()) return;
    // Screen y points up, so a finger moving down the screen gives a negative y.
    const float down = engine::Vector2::Dot(flick->screenFlickVector().normalized(), engine::Vector2::down());
    // Only direction counts, as the vector is normalised: (0.6, -0.8) gives 0.8 and boosts, (0.8,
    // -0.6) gives 0.6 and does not.
    if (down > kFlickDownDot) _controller->ThrustDown();
}

void MVLegacyCharacterControlSystem::ShowTouchEffect() {
    if (auto* effect = _touchEffect.get()) effect->Show();
}

void MVLegacyCharacterControlSystem::HideTouchEffect() {
    if (auto* effect = _touchEffect.get()) effect->Hide();
}

void MVLegacyCharacterControlSystem::MoveTouchEffect(engine::Vector2 screenPoint) {
    auto* effect = _touchEffect.get();
    const engine::Camera* camera = _targetCamera.get();
    if (!effect || !camera) return;
    // ScreenToWorldPoint takes the distance from the camera as its third value. A camera at z -10
    // gives 10, which reaches the plane z = 0 when it looks along positive z.
    const float depth = -camera->transform().position().z;
    effect->transform().set_position(camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, depth}));
}

void MVLegacyCharacterControlSystem::Reflect(engine::Reflector& r) {
    // The chain manager is not among the bound fields, because Start fetches the current instance.
    r("_controller", _controller)("_targetCamera", _targetCamera)("_touchEffect", _touchEffect);
    r("_clickObserver", _clickObserver)("_swipeObserver", _swipeObserver)("_flickObserver", _flickObserver);
}

MV_REGISTER_COMPONENT(MVLegacyCharacterControlSystem);

}  // namespace morvella
