#pragma once
// The chain's tuning by length: maps from the number of joined characters to the stage
// camera's size, the head's fall and sideways speeds and the extra fall speed of the other
// falling objects. Authored once per stage (assets/settings/world/) and never written at run
// time. The one in force is the in-scene world's (MVWorld::Instance, a development or
// prototype scene) while one lives, else the one the stage's source answers.
//
//   {"type": "MVWorldSettings",
//    "connection2CameraSize": {"range": {"min": 1, "max": 200}, "curve": {"keys": [[0, 10], [1, 36]]}},
//    "connection2CharacterRelatedVelocity": {"rangeA": {"min": 1, "max": 200}, "rangeB": {"min": 5, "max":
//    8}}}

#include <functional>
#include <memory>

#include "core/helpers/RangeMap.h"
#include "core/settings/CurveRangeMap.h"
#include "core/settings/MVSettingsAsset.h"
#include "engine/core/ProcessState.h"

namespace morvella {

class MVWorldSettings : public MVSettingsAsset {
public:
    /// Answers the stage's settings, or null once its owner is gone.
    using Source = std::function<std::shared_ptr<MVWorldSettings>()>;

    /// The live MVWorld's settings (null when it holds none), else the stage source's, else null.
    static std::shared_ptr<MVWorldSettings> Current();
    /// Filled by the stage's main object when it wakes; the last one wins. An empty source
    /// clears the slot.
    static void set_stageSource(Source source) { _stageSource = std::move(source); }

    /// Orthographic size of the stage camera (and the size of the activation area).
    const CurveRangeMap& connection2CameraSize() const { return _connection2CameraSize; }
    /// Read by nothing; kept so authored files stay whole.
    const RangeMap& connection2PitchAtConnection() const { return _connection2PitchAtConnection; }
    /// The head's fall speed, metres per second, positive (the velocity is its negation).
    const CurveRangeMap& connection2TargetVelocityCurve() const { return _connection2TargetVelocityCurve; }
    /// The head's greatest sideways speed, metres per second.
    const CurveRangeMap& connection2MoveSpeed() const { return _connection2MoveSpeed; }
    /// Added to the head's fall velocity (y up) to give the falling objects' target.
    const RangeMap& connection2CharacterRelatedVelocity() const {
        return _connection2CharacterRelatedVelocity;
    }
    /// Read by nothing; kept so authored files stay whole.
    const RangeMap& connection2ItemrelatedVelocity() const { return _connection2ItemrelatedVelocity; }

    void Reflect(engine::Reflector& r) override;

private:
    CurveRangeMap _connection2CameraSize;
    RangeMap _connection2PitchAtConnection;
    CurveRangeMap _connection2TargetVelocityCurve;
    CurveRangeMap _connection2MoveSpeed;
    RangeMap _connection2CharacterRelatedVelocity;
    RangeMap _connection2ItemrelatedVelocity;

    static inline Source _stageSource;
    static inline const bool _processReset =
        engine::ProcessState::Register("stage world settings source", [] { _stageSource = nullptr; });
};

}  // namespace morvella
