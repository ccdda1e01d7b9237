/*
 * Declares the parts of a sheep obstacle and the abstract types between them. The model refers to
 * a controller, which hands out an observer and a sound player by base type, so either can be
 * replaced without touching the model. Contacts and first visibility travel up through the
 * observer's events, and sound requests travel down. The throttle type comes from the vehicles'
 * header.
 */
#pragma once
// Animals: like the vehicles without animator or bonnet, and their hits raise no obstacle-hit
// event. The animals' entry sound has a 0.5 s throttle of its own.
//
//   {"type": "ProtoSheepModel", "controller": "Sheep", "feedbackReactor": "Sheep", "scoreThrower": "Sheep"}

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/ReflectIO.h"
#include "engine/streams/Event.h"
#include "stage/objects/CharacterDetectors.h"
#include "stage/objects/FallingObjectBase.h"
#include "stage/objects/ProtoCars.h"

namespace morvella {

class BaseProtoSheepObserver : public engine::Component {
public:
    using SimpleEvent = engine::EngineEvent<PeltoCharacter*>;
    using EnterEvent = engine::EngineEvent<>;
    // A mutable reference, because listeners add themselves to the observer's own event rather
    // than to a copy.
    virtual SimpleEvent& GetHitObservable() = 0;
    virtual EnterEvent& GetEnterObservable() = 0;
};

class ProtoSheepObserver : public BaseProtoSheepObserver {
public:
    SimpleEvent& GetHitObservable() override { return hit; }
    EnterEvent& GetEnterObservable() override { return enter; }
    void Event_OnHit(const engine::Collision& collision, PeltoCharacter* character);
    void Reflect(engine::Reflector& r) override {
        r("hitDetectors", hitDetectors)("becameVisibleObserver", becameVisibleObserver);
    }

protected:
    void Awake() override;

private:
    // Read in Awake only, so detectors added later are not listened to; null entries are skipped.
    std::vector<engine::Ref<PeltoCharacterCollisionDetector>> hitDetectors;
    engine::Ref<VisibleObserver> becameVisibleObserver;
    SimpleEvent hit;
    EnterEvent enter;
    // Not reflected: each newly built observer starts as not yet seen.
    bool _alreadyVisible = false;
};

class BaseProtoSheepSoundPlayer : public engine::Component {
public:
    virtual void PlayEnterSE() = 0;
    virtual void PlayHitSE() = 0;
};

class ProtoSheepSoundPlayer : public BaseProtoSheepSoundPlayer {
public:
    void PlayEnterSE() override;
    void PlayHitSE() override;
    void Reflect(engine::Reflector& r) override { r("hitSEName", hitSEName)("enterSEName", enterSEName); }

    // Names handed to PlayCommonSE; these defaults stand until Reflect or other code writes
    // others.
    std::string hitSEName = "Sheep Impact";
    std::string enterSEName = "Sheep Flyby";
};

class ProtoSheepController : public engine::Component {
public:
    // Null when the reference leads to nothing, so callers test the result before use.
    BaseProtoSheepObserver* observer() const { return _observer.get(); }
    BaseProtoSheepSoundPlayer* soundPlayer() const { return _soundPlayer.get(); }
    void Reflect(engine::Reflector& r) override { r("observer", _observer)("soundPlayer", _soundPlayer); }

private:
    engine::Ref<BaseProtoSheepObserver> _observer;
    engine::Ref<BaseProtoSheepSoundPlayer> _soundPlayer;
};

class ProtoSheepModel : public FallingObjectBase {
public:
    // Returned by reference so that TryStart changes the one state shared by all sheep.
    static EntrySoundThrottle& entryThrottle();

    void Event_OnHit(PeltoCharacter* s);
    void Event_OnEnter();
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<ProtoSheepController> controller;
    engine::Ref<PeltoCharacterFeedbackReactor> feedbackReactor;
    engine::Ref<BaseScoreThrower> scoreThrower;
};

}  // namespace morvella
