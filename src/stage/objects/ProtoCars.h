#pragma once
// Vehicles: the model (the obstacle) holds a controller, which holds the observer of its
// contacts and visibility, a sound player and an animator. A body contact counts while the
// reactor is idle, a bonnet contact always; both sound, score and raise the obstacle-hit event.
// All vehicles share one 0.5 s throttle on their entry sound.
//
//   {"type": "ProtoCarModel", "controller": "Car", "feedbackReactor": "Car",
//    "hittenScoreThrower": "Body Score", "hittenToBonnetScoreThrower": "Bonnet Score"}

#include <string>
#include <vector>

#include "core/helpers/MinMax.h"
#include "engine/animation/Animator.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/ReflectIO.h"
#include "engine/streams/Stream.h"
#include "stage/objects/CharacterDetectors.h"
#include "stage/objects/FallingObjectBase.h"

namespace morvella {

class BaseScoreThrower;
class PeltoCharacterFeedbackReactor;
class VisibleObserver;

/// A family's entry-sound throttle: 0.5 s of game time from the sound that started it, kept
/// apart from any object.
class EntrySoundThrottle {
public:
    /// True, and the throttle starts, when none runs.
    bool TryStart();
    bool IsRunning() const;

private:
    float _startedAt = -1;
};

class BaseProtoCarObserver : public engine::Component {
public:
    virtual engine::Observable<PeltoCharacter*> GetCollisionObservable() const = 0;
    virtual engine::Observable<PeltoCharacter*> GetCollisionToBonnetObservable() const = 0;
    virtual engine::Observable<engine::Unit> GetFirstVisibleObservable() const = 0;
};

class ProtoCarObserver : public BaseProtoCarObserver {
public:
    engine::Observable<PeltoCharacter*> GetCollisionObservable() const override {
        return collision.AsObservable();
    }
    engine::Observable<PeltoCharacter*> GetCollisionToBonnetObservable() const override {
        return collisionToBonnet.AsObservable();
    }
    engine::Observable<engine::Unit> GetFirstVisibleObservable() const override {
        return firstVisible.AsObservable();
    }
    void Event_OnBody(const engine::Collision& collision, PeltoCharacter* character);
    void Event_OnBonnet(const engine::Collision& collision, PeltoCharacter* character);
    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<PeltoCharacterCollisionDetector>> collisionDetectors, bonnetCollisionDetectors;
    engine::Ref<VisibleObserver> becameVisibleObserver;
    engine::Subject<PeltoCharacter*> collision, collisionToBonnet;
    engine::Subject<engine::Unit> firstVisible;
    bool alreadyVisible = false;
};

class BaseProtoCarSoundPlayer : public engine::Component {
public:
    virtual void PlayEnterSE() = 0;
    virtual void PlayHitSE() = 0;
    virtual void PlayIdleSE() = 0;
};

class ProtoCarSoundPlayer : public BaseProtoCarSoundPlayer {
public:
    void PlayEnterSE() override;
    void PlayHitSE() override;
    /// Plays nothing.
    void PlayIdleSE() override {}
    void Reflect(engine::Reflector& r) override {
        r("enterSEName", enterSEName)("hitSEName", hitSEName)("idleSEName", idleSEName);
    }

    std::string enterSEName, hitSEName, idleSEName;
};

class BaseProtoCarAnimator : public engine::Component {
public:
    virtual void Hit() = 0;
};

/// The first hit sets the bool `firstHitParamName`; every later one fires `hitParamName`.
class ProtoCarAnimator : public BaseProtoCarAnimator {
public:
    void Hit() override;
    int calledNum() const { return _calledNum; }
    void Reflect(engine::Reflector& r) override {
        r("animator", animator)("firstHitParamName", firstHitParamName)("hitParamName", hitParamName);
    }

    engine::Ref<engine::Animator> animator;
    std::string firstHitParamName, hitParamName;

private:
    int _calledNum = 0;
};

class ProtoCarController : public engine::Component {
public:
    BaseProtoCarAnimator* animator() const { return _animator.get(); }
    BaseProtoCarObserver* observer() const { return _observer.get(); }
    BaseProtoCarSoundPlayer* soundPlayer() const { return _soundPlayer.get(); }
    void Reflect(engine::Reflector& r) override {
        r("animator", _animator)("observer", _observer)("soundPlayer", _soundPlayer);
    }

private:
    engine::Ref<BaseProtoCarAnimator> _animator;
    engine::Ref<BaseProtoCarObserver> _observer;
    engine::Ref<BaseProtoCarSoundPlayer> _soundPlayer;
};

class ProtoCarModel : public FallingObjectBase {
public:
    static EntrySoundThrottle& entryThrottle();

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void OnBody(PeltoCharacter* s);
    void OnBonnet(PeltoCharacter* s);
    void OnFirstVisible();
    bool OnScreen() const;
    void Sound();

    engine::Ref<ProtoCarController> controller;
    engine::Ref<PeltoCharacterFeedbackReactor> feedbackReactor;
    engine::Ref<BaseScoreThrower> hittenScoreThrower, hittenToBonnetScoreThrower;
};

/// A parked vehicle: turned by a drawn angle when it wakes, it fires "Go" on its animator after
/// a drawn wait; the clip's end event calls HandleExitEvent, which takes it away.
///
///   {"type": "CarObstacle", "angleRange": {"min": -5, "max": 5}, "goingTimeRange": {"min": 1, "max": 3}}
class CarObstacle : public engine::Component {
public:
    void HandleExitEvent();
    void Reflect(engine::Reflector& r) override;

    MinMax angleRange, goingTimeRange;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Going(float seconds);
};

}  // namespace morvella
