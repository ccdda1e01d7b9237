#pragma once
// Turns the player's touches on the stage HUD's three full-screen observers into calls on the
// head's controller. A held finger steers every frame from its press until its release or
// the start of a swipe (right of the head's screen x: MoveRight, left: MoveLeft, within
// 0.001 px: nothing), reading the live pointer record the click observer keeps; a swipe steers
// powerfully every frame from its beginning to its end from the swipe's position; a flick
// pointing down within about 45.6 degrees (screen y up) boosts. The touch effect follows the
// finger. Nothing steers while MVRuntimeData::CanControlPlayer is off.
//
//   {"type": "MVLegacyCharacterControlSystem", "_controller": "Motor", "_targetCamera": "Main Camera",
//    "_touchEffect": "TouchEffect", "_clickObserver": "HUD/Pad", "_swipeObserver": "HUD/Pad",
//    "_flickObserver": "HUD/Pad"}

#include "chain/MVControllerBase.h"
#include "core/input/BaseTouchEffect.h"
#include "core/input/UIClickObserver.h"
#include "core/input/UIFlickObserver.h"
#include "core/input/UISwipeObserver.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/streams/Stream.h"
#include "engine/ui/PointerEventData.h"

namespace morvella {

class MorvellaManager;

class MVLegacyCharacterControlSystem : public engine::Component {
public:
    /// Screen pixels: a pointer this close to the head's screen x does not steer.
    static constexpr float HORIZONTAL_THRESHOLD = 0.001f;
    /// Flicks whose direction has a larger dot product with straight down boost.
    static constexpr float kFlickDownDot = 0.7f;

    MVControllerBase* controller() const { return _controller.get(); }
    void set_controller(MVControllerBase* controller) { _controller.Reset(controller); }
    void set_targetCamera(engine::Camera* camera) { _targetCamera.Reset(camera); }
    void set_touchEffect(Levels::TouchEffects::BaseTouchEffect* effect) { _touchEffect.Reset(effect); }
    void set_observers(Common::UI::UIClickObserver* click, Common::UI::UISwipeObserver* swipe,
                       Common::UI::UIFlickObserver* flick);

    engine::Observable<engine::Unit> onPointerDown() const { return _onPointerDown.AsObservable(); }
    engine::Observable<engine::Unit> onPointerUp() const { return _onPointerUp.AsObservable(); }
    engine::Observable<engine::Unit> onSwipeBegun() const { return _onSwipeBegun.AsObservable(); }
    engine::Observable<engine::Unit> onSwipeEnded() const { return _onSwipeEnded.AsObservable(); }
    /// The last pointer-down event, as it was at the press.
    const engine::PointerEventData& pointerDownEv() const { return _pointerDownEv; }

    /// A swipe's frame: the same left/right decision as holding, from the swipe's screen
    /// position, with MoveRight / MoveLeft; then the touch effect follows. Nothing subscribes it.
    void OnSwipeRecognized(Common::UI::UISwipeObserver* swipe);

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    bool CanSteer() const;
    /// The pointer's screen x minus the head's; 0 without the camera or the head.
    float HorizontalOffset(engine::Vector2 screenPoint) const;
    void Hold();
    void Swipe();
    void OnFlickRecognized(Common::UI::UIFlickObserver* flick);
    void ShowTouchEffect();
    void HideTouchEffect();
    /// Puts the touch effect on the plane z = 0 under the screen point.
    void MoveTouchEffect(engine::Vector2 screenPoint);

    engine::Ref<MVControllerBase> _controller;
    engine::Ref<engine::Camera> _targetCamera;
    engine::Ref<Levels::TouchEffects::BaseTouchEffect> _touchEffect;
    engine::Ref<MorvellaManager> _sbm;
    // The stage HUD's observers over the play area.
    engine::Ref<Common::UI::UIClickObserver> _clickObserver;
    engine::Ref<Common::UI::UISwipeObserver> _swipeObserver;
    engine::Ref<Common::UI::UIFlickObserver> _flickObserver;
    engine::Subject<engine::Unit> _onPointerDown;
    engine::Subject<engine::Unit> _onPointerUp;
    engine::Subject<engine::Unit> _onSwipeBegun;
    engine::Subject<engine::Unit> _onSwipeEnded;
    engine::PointerEventData _pointerDownEv;
    engine::Ref<Common::UI::UISwipeObserver> _swipeRecognizedEv;  // written and read by nothing
};

}  // namespace morvella
