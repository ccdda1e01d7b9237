#pragma once
// A simpler steering of the chain's head than the live control: one finger (the mouse on a
// desktop), taken where it begins inside a rectangle of the view, pushes the head sideways
// each frame while it is held, by how it moves or where it lies.

#include "core/helpers/MinMax.h"
#include "engine/core/Math.h"
#include "engine/input/Touch.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
}

namespace morvella {

class MorvellaManager;
class PeltoCharacter;
namespace Levels::TouchEffects {
class BaseTouchEffect;
}

namespace drag {

class MorvellaController : public engine::Component {
public:
    enum class ControlTarget { Underside = 0, Entire = 1 };
    enum class ControlType { MouseDelta = 0, DeltaFromPlayer = 1, DeltaFromCenter = 2 };

    float maxHorizontalVelocity() const { return _maxHorizontalVelocity; }
    int targetFingerID() const { return _targetFingerID; }
    float deltaX() const { return _deltaX; }

    void MoveRight() { MoveRight(1); }
    void MoveLeft() { MoveLeft(1); }
    /// An impulse on the head's body of (±max − its x velocity) × coef along x.
    void MoveRight(float coef);
    void MoveLeft(float coef);

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void Update() override;
    /// A finger still held is given back.
    void OnDestroy() override;

private:
    void OnConnectCharacter(PeltoCharacter* character);
    void OnExitSlowmotion();
    bool Begins();
    bool Ends();
    bool Holding();
    engine::Vector2 PointerViewport() const;
    void Push(float direction, float coef);
    void ReleaseFinger();

    engine::Ref<engine::Camera> _targetCamera;
    ControlTarget _controlTarget = ControlTarget::Underside;
    ControlType _controlType = ControlType::MouseDelta;
    float _maxHorizontalVelocity = 50;
    MinMax _controlYRange{0, 1};
    engine::Rect _detectionRect{0, 0, 1, 1};
    bool _canSyncSpeedLine = true;
    engine::Ref<Levels::TouchEffects::BaseTouchEffect> _touchEffect;
    engine::Ref<MorvellaManager> _sbm;
    float _prevPointerX = 0;
    float _deltaX = 0;
    // Nothing reads it.
    float _horizontalDelta = 0;
    int _targetFingerID = -1;
    engine::Touch _touch;
};

/// Holds the head's fall speed at the target of the chain's length, without a boost.
class PlayerAttitudeAdjuster : public engine::Component {
public:
    float targetSpeed() const { return _targetSpeed; }
    void ApplyTargetSpeedByConnectionCount(int connectionCount);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void OnConnectionChanged(PeltoCharacter* character);

    engine::Ref<MorvellaManager> _sbm;
    float _targetSpeed = 0;
};

}  // namespace drag
}  // namespace morvella
