#pragma once
// The stage's controller of the chain's head. Gesture calls leave a pending sideways request
// (direction and touch or swipe scale) that the next physics step turns into an impulse
// bringing the head's x velocity to direction x max speed x scale; a downward flick starts a
// boost: the velocity adjuster's temporary fall velocity follows the controls settings' curve
// for the boost's length, and another flick counts only once the cool-down has run out. Max
// speed, boost strength, length and cool-down follow the chain's length: a count of 1 at the
// first frame, then MVRuntimeData::ConnectionCount on each connection event. Whether the boost
// runs goes out on BoostStream for the speed lines named by `_flickVisualEffect`.
//
//   {"type": "MVLegacyCharacterMotor", "_velocityAdjuster": "Controls", "_flickVisualEffect": "SpeedLines"}

#include <memory>
#include <optional>
#include <vector>

#include "chain/MVControllerBase.h"
#include "core/helpers/SimpleTimer.h"
#include "engine/core/Math.h"
#include "engine/core/ProcessState.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "engine/streams/Subject.h"

namespace morvella {

class MVVelocityAdjuster;
class MVPlayerControlsSettings;
class MorvellaManager;
class PeltoCharacter;

class MVLegacyCharacterMotor : public MVControllerBase {
public:
    /// The motor's flick states.
    static constexpr int kReady = 0;
    static constexpr int kBoosting = 1;
    static constexpr int kCoolingDown = 2;

    /// The boost as the speed lines hear it: `lines` is the motor's `_flickVisualEffect`.
    struct BoostNotice {
        engine::SceneObject* lines = nullptr;
        bool boosting = false;
    };
    /// Every motor's notices: "off" at its start, then one per controlled physics step.
    /// Every engine's end lets its subscribers go.
    static engine::Observable<BoostNotice> BoostStream() { return _boostStream->AsObservable(); }

    bool isBoost() const override { return !_flickMoveEffectTimer.HasFinished(); }
    /// Pending direction 1 / -1 at the touch scale.
    void MoveRight() override;
    void MoveLeft() override;
    /// The same at the swipe scale.
    void MoveRightPowerfully() override;
    void MoveLeftPowerfully() override;
    /// A boost, only once the cool-down has finished.
    void ThrustDown() override;
    void ThrustLeft() override {}
    void ThrustRight() override {}

    /// 1 while the boost runs, else 2 while the cool-down runs, else 0.
    int GetFlickState() const;
    /// 0 once both timers have finished, else the boost's progress 0..1.
    float GetFlickStateProgress() const;
    /// Applies and clears a pending direction (the physics step's steering).
    void ApplyHorizontalMove();
    /// Max speed, boost strength, length and cool-down for a chain of `n`.
    void ApplyParameters(int n);

    MVVelocityAdjuster* velocityAdjuster() const { return _velocityAdjuster.get(); }
    void set_velocityAdjuster(MVVelocityAdjuster* adjuster);
    float flickMoveEffect() const { return _flickMoveEffect; }
    float flickMoveEffectTime() const { return _flickMoveEffectTime; }
    float flickMoveCoolDownTime() const { return _flickMoveCoolDownTime; }
    float maxHorizontalSpeed() const { return _maxHorizontalSpeed; }
    float horizontalSpeedScale() const { return _horizontalSpeedScale; }
    int horizontalMoveDirection() const { return _horizontalMoveDirection; }
    int flickState() const { return _flickState; }
    const SimpleTimer& flickMoveEffectTimer() const { return _flickMoveEffectTimer; }
    const SimpleTimer& flickMoveCoolDownTimer() const { return _flickMoveCoolDownTimer; }

    void OnConnectCharacter(PeltoCharacter* character);
    void OnDisconnectCharacter(PeltoCharacter* character);

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void Request(int direction, float scale);
    void BoostStep(float dt);
    void SendBoost(bool boosting);
    /// Listens to the chain's rebuilds; the colours are only checked against the state.
    void OnStateChanged();

    engine::Ref<MVVelocityAdjuster> _velocityAdjuster;
    engine::ForceMode _horizontalMoveForceMode = engine::ForceMode::Impulse;
    engine::ForceMode _flickMoveForceMode = engine::ForceMode::Impulse;  // read by nothing
    float _flickMoveEffect = 10;
    float _flickMoveEffectTime = 4;
    float _flickMoveCoolDownTime = 5;
    engine::Ref<engine::SceneObject> _flickVisualEffect;
    std::vector<engine::Color> _flickStateColors{engine::Color::white(), engine::Color{1, 0, 0, 1},
                                                 engine::Color{0.5f, 0.5f, 0.5f, 1}};
    engine::Ref<MorvellaManager> _sbm;
    std::shared_ptr<MVPlayerControlsSettings> _playerControls;
    float _maxHorizontalSpeed = 0;
    float _horizontalSpeedScale = 1;
    SimpleTimer _flickMoveEffectTimer;
    SimpleTimer _flickMoveCoolDownTimer;
    int _horizontalMoveDirection = 0;
    int _flickState = kReady;
    bool _listeningToChain = false;

    static inline std::optional<engine::Subject<BoostNotice>> _boostStream{std::in_place};
    static inline const bool _boostStreamReset =
        engine::ProcessState::Register("boost stream", [] { _boostStream.emplace(); });
};

}  // namespace morvella
