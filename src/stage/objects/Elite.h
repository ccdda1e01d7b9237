#pragma once
// The giant face at the bottom of the stage. Hits on its face play the hit animation, hits on
// its glasses crack them level by level, hits on its wig raise it until it flies off, its bounce
// area throws characters up and later lets them drop off the chain, its throat counts every
// character swallowed, and the ending closes its mouth along the level's curve. Each scene
// object counts as one hit across face, glasses and wig. The face that woke last is `instance`.
//
//   {"type": "Elite", "_entireTransform": "Face", "eliteAnimator": "Face/Head",
//    "glassesDamageLevelThreshold": [3, 5, 7, 9], "_wigBody": "Face/Head/Wig"}
//
// The parts' relays call the public handlers (bound in data): face, glasses, wig and jaw take
// the contact, the throat the collider that entered it.

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/helpers/MinMax.h"
#include "core/interp/IntrpFloat.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/ProcessState.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {
class Animator;
class Collider;
class Collision;
class Rigidbody;
class SceneObject;
}  // namespace engine

namespace morvella {

class PeltoCharacter;

class Elite : public engine::Component {
public:
    /// A bounced character waiting to drop off the chain.
    struct HittedInfo {
        HittedInfo(PeltoCharacter* character, float delay);
        engine::Ref<PeltoCharacter> character;
        float targetVelocity = 0;
        /// Seconds of scaled time from the bounce to the drop-off.
        float delay = 0;
        float elapsed = 0;
        /// The character's hash.
        std::size_t Hash() const;
    };

    static Elite* instance() { return _instance.get(); }
    /// Null when the scene sets none.
    engine::Transform* entireTransform() const { return _entireTransform.get(); }
    /// Glasses damage level, 0 untouched, 4 broken.
    int currentGlassesLevel() const { return _currentGlassesLevel; }
    /// Wig hits counted.
    int wigLevel() const { return _wigLevel; }
    bool flippedWig() const { return _flippedWig; }
    int GetFaceCollisionNum() const { return faceCollisionNum; }
    int GetGlassesCollisionNum() const { return glassesCollisionNum; }
    const std::vector<HittedInfo>& GetHittedInfos() const { return hittedInfos; }

    /// Drives the mouth along `curve` in scaled time until its last key, then ends. Start it on
    /// this face (`StartRoutine`) and wait on the handle.
    engine::Routine ControlMouthClosingWithCurve(const engine::AnimationCurve& curve);
    /// Writes `v` to the mouth's animator float.
    void MakeMouthFloat(float v);
    /// Tweens the mouth from 0 to `v` over `time` seconds of scaled time.
    void SetMouthFloat(float v, float time);
    /// Forgets who hit and who was swallowed, shuts the mouth tween off and the mouth to 0 and
    /// switches the finishing colliders' objects on. Levels, counters and bounces stay.
    void Reset();

    void OnCollisionFace(const engine::Collision& collision);
    void OnCollisionGlasses(const engine::Collision& collision);
    void OnCollisionWig(const engine::Collision& collision);
    void OnCollisionJoe(const engine::Collision& collision);
    /// The bounce area.
    void OnHitCollision(const engine::Collision& collision);
    /// The throat's trigger area.
    void OnPassThroat(engine::Collider* collider);
    void OnRetryGame() { Reset(); }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    /// False when the object already hit the face, glasses or wig; otherwise records it.
    bool Register(engine::SceneObject* hitting);
    void RaiseHitElite(engine::SceneObject* hitting);
    void MarkScreenshotTiming();
    void BreakGlasses();
    void FlipWig();
    void AddScoreWithEffect(const std::string& key, engine::Transform* emitter);
    void UpdateDropOff(float dt);

    static inline engine::Ref<Elite> _instance;
    static inline const bool _instanceReset =
        engine::ProcessState::Register("Elite instance", [] { _instance.Reset(); });

    engine::Ref<engine::Transform> _entireTransform;
    engine::Ref<engine::Animator> eliteAnimator;
    std::string hittedTriggerName = "Hit";
    std::string mouthFloatName = "Mouth";
    std::string glassesIntName = "Glasses";
    bool enabledHittedSound = false;
    std::string hittedSoundName;
    bool enabledPassedThroatSound = false;
    std::string passedSoundName;
    int faceCollisionNum = 0;
    std::vector<int> glassesDamageLevelThreshold{3, 5, 7};
    engine::Ref<engine::SceneObject> glasses3Object;
    std::vector<engine::Ref<engine::Rigidbody>> glassesFragments;
    MinMax glassesAddingForceRange{5, 20};
    MinMax glassesAddingTorqueRange{720, 2160};
    int _currentGlassesLevel = 0;
    int glassesCollisionNum = 0;
    IntrpFloat mouthFloat{0, 0, IntrpType::EaseInOut};
    std::set<engine::InstanceId> hittedObjectSet;
    std::vector<engine::Ref<engine::Collider>> finishAndDisactives;
    std::set<engine::InstanceId> passedCharacterSet;
    std::vector<engine::Ref<PeltoCharacter>> hittedCharacters;
    std::vector<HittedInfo> hittedInfos;
    float bounceVelocity = 30;
    engine::Color hittedCharacterColor{1, 1, 1, 0.2f};
    float screenShotDelay = 0.2f;
    float m_screenshotTiming = -1;
    std::string _wigTriggerName = "ApplyWig";
    std::string _wigLevelName = "Wig";
    int _maxWigLevel = 3;
    std::string _wigLayerName = "Wig";
    engine::Ref<engine::Rigidbody> _wigBody;
    int _wigLevel = 0;
    bool _flippedWig = false;
    std::string _glassesBrokenScore;
    engine::Ref<engine::Transform> _glassesScoreEmitter;
    std::string _wigFlippedScore;
    engine::Ref<engine::Transform> _wigScoreEmitter;
};

}  // namespace morvella

template <>
struct std::hash<morvella::Elite::HittedInfo> {
    std::size_t operator()(const morvella::Elite::HittedInfo& info) const { return info.Hash(); }
};
