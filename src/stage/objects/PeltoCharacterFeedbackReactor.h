#pragma once
// An obstacle's answer to a hit by a character: for one frame plus `_feedbackInternal` seconds
// the fall speed is not enforced (and, when the head was hit, the player has no control); the
// obstacle's bodies are pushed away from the character, and the character (or the head it
// knocks off) away from the obstacle. One hit at a time.
//
// Hits of all obstacles share the run-time flags: the first running hit takes a flag only
// when it is on, and the last to end gives back only what was taken, unless slow motion has
// ended meanwhile (the states own the flags from then on).
//
//   {"type": "PeltoCharacterFeedbackReactor", "_fallingObject": "Car", "_selfRb2ds": ["Car"],
//    "_detectors": ["Body"], "_canDisconnectOnNormal": true}

#include <string>
#include <vector>

#include "core/helpers/MinMax.h"
#include "core/helpers/SimpleTimer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/ReflectIO.h"
#include "stage/objects/CharacterDetectors.h"
#include "stage/objects/FallingObjectBase.h"

namespace morvella {

class PeltoCharacterFeedbackReactor : public engine::Component {
public:
    struct FeedbackParams {
        engine::ForceMode forceMode = engine::ForceMode::Force;
        MinMax force{600, 1000};
        MinMax torque{30, 40};
        /// Set: every torque is positive; clear: one sign drawn per push.
        bool randomSignedTorque = true;

        void Reflect(engine::Reflector& r) {
            r("forceMode", forceMode)("force", force)("torque", torque)("randomSignedTorque",
                                                                        randomSignedTorque);
        }
    };

    /// Starts a hit against `s` unless one runs (the first argument is not used).
    void Feedback(FallingObjectBase* fallingObject, PeltoCharacter* s);
    void Feedback(PeltoCharacter* s) { Feedback(nullptr, s); }
    bool IsProcessing() const { return _processing; }
    bool alreadyDisconnected() const { return _alreadyDisconnected; }

    /// Pushes `bodies` along `u`: the sign first (when drawn), then per live body a force draw
    /// and a torque draw. An empty list draws nothing.
    static void Push(const FeedbackParams& p, const std::vector<engine::Rigidbody*>& bodies,
                     engine::Vector2 u);
    /// How many hits of all obstacles are running.
    static int RunningHits();

    void Event_OnEnterCollision(const engine::Collision& collision, PeltoCharacter* character);
    void Event_OnExitSlowmotion();

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine FeedbackRoutine(float duration, const engine::Ref<PeltoCharacter>& sIn, bool boost);
    bool CanDisconnect(PeltoCharacter* s, bool boost) const;
    /// Gives back what this hit took, once.
    void EndHit();

    engine::Ref<FallingObjectBase> _fallingObject;
    float _feedbackInternal = 1;
    FeedbackParams _selfFeedbackOnNormal, _selfFeedbackOnBoost, _oppositeFeedbackOnNormal,
        _oppositeFeedbackOnDisconnection;
    // Editor values; the parameter sets above are used as stored.
    float _oppositeFeedback = 30, _oppositeFeedbackTorque = 10;
    engine::ForceMode _oppositeFeedbackMode = engine::ForceMode::Force;
    float _selfFeedback = 30, _selfHorizontalFeedbackMultiplier = 1, _selfFeedbackTorque = 10;
    engine::ForceMode _selfFeedbackMode = engine::ForceMode::Force;
    bool _useNormalFeedbackSettings = true;
    bool _disableAllCollidersOnCollision = true;
    bool _canDisconnectOnNormal = false;
    bool _canDisconnectOnBoost = false;
    bool _disconnectionOnlyFirst = true;
    float _disconnectionFeedback = 10, _disconnectionFeedbackTorque = 10;
    engine::ForceMode _disconnectionFeedbackMode = engine::ForceMode::Force;
    float _invinciblyTime = 0.5f;
    bool _alreadyDisconnected = false;
    std::string _seOfDisconnection = "Rubberband Break";
    std::vector<engine::Ref<engine::Rigidbody>> _selfRb2ds;
    std::vector<engine::Ref<PeltoCharacterCollisionDetector>> _detectors;
    bool _isInsideCamera = true;

    engine::RoutineHandle _feedbackCoroutine;
    bool _processing = false;
    bool _tookControl = false;
    SimpleTimer _disconnectionTimer;
};

}  // namespace morvella
