#pragma once
// The scored hoop of the stages: each character that enters its opening on screen throws its
// score, or builds the hoop combo while the chain boosts, until its rim is first hit. A hit
// plays the failure and, on a knock-off hoop and while boosting, takes the head off. The
// finishing clip's event removes the hoop.
//
//   {"type": "HuraHoopModel", "controller": "Hoop", "throughScoreThrower": "Hoop",
//    "_canDisconnectCharacterOnFlick": true}

#include <string>
#include <vector>

#include "core/sound/CommonSoundKey.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/streams/Stream.h"
#include "stage/objects/CharacterDetectors.h"

namespace engine {
class Animator;
}

namespace morvella {
class BaseScoreThrower;
}

namespace morvella::Levels::HuraHoops {

class BaseHuraHoopAnimator : public engine::Component {
public:
    virtual void Success() {}
    virtual void Fail() {}
};

class HuraHoopAnimator : public BaseHuraHoopAnimator {
public:
    void Success() override;
    void Fail() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::Animator> animator;
    std::string successParamName = "Success";
    std::string failParamName = "Faile";
};

class BaseHuraHoopObserver : public engine::Component {
public:
    /// Streams that never send, in the base.
    virtual engine::Observable<PeltoCharacter*> GetHitObservable() const { return {}; }
    virtual engine::Observable<PeltoCharacter*> GetThroughObservable() const { return {}; }
    virtual engine::Observable<engine::Unit> GetFinishObservable() const { return {}; }
};

class HuraHoopObserver : public BaseHuraHoopObserver {
public:
    engine::Observable<PeltoCharacter*> GetHitObservable() const override { return hit.AsObservable(); }
    engine::Observable<PeltoCharacter*> GetThroughObservable() const override {
        return through.AsObservable();
    }
    engine::Observable<engine::Unit> GetFinishObservable() const override { return finish.AsObservable(); }
    /// The finishing clip's end event.
    void HandleFinishAnimation() { finish.OnNext(engine::Unit{}); }
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void Event_OnHit(const engine::Collision& collision, PeltoCharacter* character);
    void Event_OnThrough(engine::SceneObject* self, PeltoCharacter* character);

    std::vector<engine::Ref<PeltoCharacterCollisionDetector>> hitDetectors;
    std::vector<engine::Ref<PeltoCharacterTriggerDetector>> throughDetectors;
    engine::Subject<PeltoCharacter*> hit;
    engine::Subject<PeltoCharacter*> through;
    engine::Subject<engine::Unit> finish;
};

class BaseHuraHoopSoundPlayer : public engine::Component {
public:
    virtual void PlayHitSE() {}
    virtual void PlayThroughSE() {}
};

class HuraHoopSoundPlayer : public BaseHuraHoopSoundPlayer {
public:
    void PlayHitSE() override;
    void PlayThroughSE() override;
    void Reflect(engine::Reflector& r) override;

private:
    CommonSoundKey hitSound{"Hoop Break"};
    CommonSoundKey throughSound{"Hoop Through"};
};

class HuraHoopController : public engine::Component {
public:
    BaseHuraHoopAnimator* animator() const { return _animator.get(); }
    BaseHuraHoopObserver* observer() const { return _observer.get(); }
    BaseHuraHoopSoundPlayer* soundPlayer() const { return _soundPlayer.get(); }
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<BaseHuraHoopAnimator> _animator;
    engine::Ref<BaseHuraHoopObserver> _observer;
    engine::Ref<BaseHuraHoopSoundPlayer> _soundPlayer;
};

class HuraHoopModel : public engine::Component {
public:
    static constexpr const char* CanDisconnectFlag = "CanDisconnect";

    /// Whether `character` may be knocked off now: the run allows it, it is joined, and the
    /// stage's "CanDisconnect" timer flag (when there is one) does not hold it.
    static bool CheckCanDisconnect(const PeltoCharacter* character);
    bool hasHit() const { return _hasHit; }
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void OnHit(PeltoCharacter* character);
    void OnThrough(PeltoCharacter* character);

    engine::Ref<HuraHoopController> controller;
    engine::Ref<BaseScoreThrower> throughScoreThrower;
    bool _canDisconnectCharacterOnFlick = false;
    bool _hasHit = false;
};

}  // namespace morvella::Levels::HuraHoops
