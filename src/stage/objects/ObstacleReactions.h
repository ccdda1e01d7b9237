#pragma once
// The small reactions level objects combine: animators run by character contacts or trigger
// areas, obstacle events (a sound, an animation trigger and a score key under a per-character
// condition) on contact or on coming into and out of view, and a contact sound.
//
//   {"type": "ObstacleCollisionEvent", "_animator": "Sign", "_detectors": ["Sign"],
//    "_events": [{"condition": {"_condition": 0}, "seKey": "Impact", "trigger": "Hit", "scoreID": "Sign"}]}

#include <string>
#include <vector>

#include "core/collisions/CollisionType.h"
#include "core/commands/AnimatorCommand.h"
#include "core/commands/HashCondition.h"
#include "core/sound/CommonSoundKey.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/ReflectIO.h"
#include "stage/objects/CharacterDetectors.h"

namespace morvella {

class VisibleObserver;

class CollisionAnimator : public engine::Component {
public:
    void HandleOnCollision(const engine::Collision& collision, PeltoCharacter* character);
    void Reflect(engine::Reflector& r) override {
        r("_collisionType", _collisionType)("_detector", _detector)("_targetAnimator", _targetAnimator);
        r("_command", _command);
    }

protected:
    void Start() override;

private:
    CollisionType _collisionType = CollisionType::Enter;
    engine::Ref<PeltoCharacterCollisionDetector> _detector;
    engine::Ref<engine::Animator> _targetAnimator;
    AnimatorCommand _command;
};

class TriggerAnimator : public engine::Component {
public:
    void HandleOnCollision(engine::SceneObject* self, PeltoCharacter* character);
    void Reflect(engine::Reflector& r) override {
        r("_collisionType", _collisionType)("_detector", _detector)("_targetAnimator", _targetAnimator);
        r("_command", _command);
    }

protected:
    void Start() override;

private:
    CollisionType _collisionType = CollisionType::Enter;
    engine::Ref<PeltoCharacterTriggerDetector> _detector;
    engine::Ref<engine::Animator> _targetAnimator;
    AnimatorCommand _command;
};

struct ObstacleEvent {
    HashCondition condition;
    std::string seKey, trigger, scoreID;

    /// When the condition passes: the sound, the trigger and the score, each only when named.
    void CheckAndPlay(int hash, engine::Animator* animator);
    void Reflect(engine::Reflector& r) {
        r("condition", condition)("seKey", seKey)("trigger", trigger)("scoreID", scoreID);
    }
};

class ObstacleCollisionEvent : public engine::Component {
public:
    void Event_OnEnterCollision(const engine::Collision& collision, PeltoCharacter* character);
    void Reflect(engine::Reflector& r) override {
        r("_animator", _animator)("_detectors", _detectors)("_events", _events);
    }

protected:
    void Start() override;

private:
    engine::Ref<engine::Animator> _animator;
    std::vector<engine::Ref<PeltoCharacterCollisionDetector>> _detectors;
    std::vector<ObstacleEvent> _events;
};

class ObstacleViewEvent : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override {
        r("_animator", _animator)("_observer", _observer)("_visibleEvents", _visibleEvents);
        r("_invisibleEvents", _invisibleEvents);
    }

protected:
    void Start() override;

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<VisibleObserver> _observer;
    std::vector<ObstacleEvent> _visibleEvents, _invisibleEvents;
};

/// Plays its sound at each character contact; with `_onlyFirst`, only at the first.
class ObstacleSEPlayer : public engine::Component {
public:
    void Play();
    int playingCount() const { return _playingCount; }
    void Event_OnEnterCollision(const engine::Collision& collision, PeltoCharacter* character);
    void Reflect(engine::Reflector& r) override {
        r("_soundKey", _soundKey)("_onlyFirst", _onlyFirst)("_collisionDetector", _collisionDetector);
    }

protected:
    void Start() override;

private:
    CommonSoundKey _soundKey;
    bool _onlyFirst = true;
    engine::Ref<PeltoCharacterCollisionDetector> _collisionDetector;
    int _playingCount = 0;
};

/// Marks an object as an obstacle; no behaviour.
class BaseObstacle : public engine::Component {};

/// An older all-in-one obstacle; nothing reads its fields (the components above do its work).
class Obstacle : public engine::Component {
public:
    struct ObstacleEvent {
        HashCondition condition;
        CommonSoundKey playSE;
        std::string animationTrigger, sendScore;
        void Reflect(engine::Reflector& r) {
            r("condition", condition)("playSE", playSE)("animationTrigger", animationTrigger)("sendScore",
                                                                                              sendScore);
        }
    };
    struct ObstacleCollisionEvent {
        std::vector<engine::Ref<PeltoCharacterCollisionDetector>> detectors;
        std::vector<ObstacleEvent> events;
        void Reflect(engine::Reflector& r) { r("detectors", detectors)("events", events); }
    };

    void Reflect(engine::Reflector& r) override {
        r("_animator", _animator)("_collisionEvents", _collisionEvents)("_visibleObserver", _visibleObserver);
        r("_visibleEvents", _visibleEvents);
    }

private:
    engine::Ref<engine::Animator> _animator;
    std::vector<ObstacleCollisionEvent> _collisionEvents;
    engine::Ref<VisibleObserver> _visibleObserver;
    std::vector<ObstacleEvent> _visibleEvents;
};

}  // namespace morvella
