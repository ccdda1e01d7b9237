#pragma once
// Character controls tried out beside the live control: while a finger is held, the
// attractor pulls every character found under it when it came down towards the finger; a
// short tap keeps pulling towards the tapped point until 2 s have passed since the touch.
// The slide controller pushes the character nearest a sliding pointer towards it.

#include <vector>

#include "core/input/SlideEventData.h"
#include "core/input/SwipeEventData_v2.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/streams/Event.h"

namespace engine {
class Camera;
class Collider;
}  // namespace engine

namespace morvella {

class PeltoCharacter;
namespace Common::Inputs::Bases {
class BaseSwipeObserver;
}
namespace Levels::TouchEffects {
class BaseTouchEffect;
}

namespace CharacterControls {

class CharacterAttracor : public engine::Component {
public:
    float GetAttractPower() const { return _isSlowmotion ? _powerUnderSlowmotion : _powerUnderNormal; }
    bool IsAllocatedCharacter() const { return _allocationNum > 0; }
    bool enableAttractor() const { return _enableAttractor; }
    int allocationNum() const { return _allocationNum; }
    bool isFading() const { return _fadeCoroutine.IsRunning(); }

    /// Finds the characters under a circle about the screen point; answers their count.
    int AllocOverlappedCharacters(engine::Vector2 screenPosition, float radius);
    void ReleaseAllocated();
    void AttractAllocatedCharacters(engine::Vector3 worldPosition, float forceScale, engine::ForceMode mode);
    void AttractAllocatedCharactersWithScreenPosition(engine::Vector2 screenPosition, float forceScale,
                                                      engine::ForceMode mode);
    void UpdateEffect(engine::Vector3 worldPos);
    bool BeginPredicater() const;

    void OnBeganSwipe(const SwipeEventData_v2& e);
    void OnPressedSwipe(const SwipeEventData_v2& e);
    void OnEndedSwipe(const SwipeEventData_v2& e);
    void HandleEnterSlowmotion();
    void HandleExitSlowmotion();

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Vector3 ToWorld(engine::Vector2 screen) const;
    engine::Routine Fade(float seconds, engine::Vector2 screenPosition);
    void HideEffect();

    engine::Ref<Common::Inputs::Bases::BaseSwipeObserver> _mouseSwipe;
    engine::Ref<Common::Inputs::Bases::BaseSwipeObserver> _touchSwipe;
    engine::Ref<Levels::TouchEffects::BaseTouchEffect> _effectController;
    engine::Ref<engine::Camera> _targetCamera;
    std::uint32_t _layer = 0;
    bool _enableAttractor = true;
    float _overlapSize = 2;
    float _attractForceScale = 1;
    float _xWeight = 1;
    float _yWeight = 1;
    engine::ForceMode _attractForceMode = engine::ForceMode::Force;
    float _powerUnderNormal = 50;
    float _powerUnderSlowmotion = 100;
    float _timeToFade = 2;
    int _colliderBufferSize = 32;
    bool _isSlowmotion = false;
    engine::RoutineHandle _fadeCoroutine;
    float _timeOfPressed = 0;
    int _allocationNum = 0;
    std::vector<engine::Ref<engine::Collider>> _colliderBuffer;
    std::vector<engine::Ref<PeltoCharacter>> _characterBuffer;
};

class ControllerBaseRaycast : public engine::Component {
public:
    void Slide(const SlideEventData& sample);
    void HandleEnterSlowmotion() { _isSlowmotion = true; }
    void HandleExitSlowmotion() { _isSlowmotion = false; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::Camera> _targetCamera;
    std::uint32_t _layer = 0;
    float _dragPower = 100;
    float _dragPowerAtSlowmotion = 100;
    bool _isSlowmotion = false;
};

/// No behaviour; its event type is used nowhere.
class BaseCharacterDetector : public engine::Component {
public:
    using DetectionCharacter = engine::EngineEvent<PeltoCharacter*>;
};

}  // namespace CharacterControls
}  // namespace morvella
