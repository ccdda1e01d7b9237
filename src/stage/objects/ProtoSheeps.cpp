/*
 * Turns a character's contact with a sheep into push-back, sound and score, and its first
 * appearance into a throttled entry sound. The observer gathers detector contacts into one event
 * and visibility into another; the model listens to both from Start and finds the sound player
 * through its controller. Missing references are skipped rather than treated as errors.
 */
#include "stage/objects/ProtoSheeps.h"

#include "audio/BaseSEPlayer.h"
#include "core/helpers/MVGlobalUtility.h"
#include "core/helpers/MVUtility.h"
#include "core/visibles/VisibleObserver.h"
#include "engine/core/ProcessState.h"
#include "engine/render/Camera.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/objects/PeltoCharacterFeedbackReactor.h"
#include "stage/scoring/BaseScoreThrower.h"

namespace morvella {

MV_REGISTER_COMPONENT(ProtoSheepObserver);
MV_REGISTER_COMPONENT(ProtoSheepSoundPlayer);
MV_REGISTER_COMPONENT(ProtoSheepController);
MV_REGISTER_COMPONENT(ProtoSheepModel);

void ProtoSheepObserver::Awake() {
    for (const auto& d : hitDetectors)
        if (PeltoCharacterCollisionDetector* detector = d.get())
            MVUtility::AddEventListener(detector->OnEnter(), this, &ProtoSheepObserver::Event_OnHit);
    if (VisibleObserver* visible = becameVisibleObserver.get())
        visible->GetBecameVisibleObservable()
            .Subscribe([this](engine::SceneObject*) {
                // Later visibility reports stop here, so `enter` is invoked at most once per
                // observer. The flag is set before the call, so a listener that causes another
                // report cannot repeat it.
                if (_alreadyVisible) return;
                _alreadyVisible = true;
                enter.Invoke();
            })
            .AddTo(this);
}

void ProtoSheepObserver::Event_OnHit(const engine::Collision&, PeltoCharacter* character) {
    hit.Invoke(character);
}

void ProtoSheepSoundPlayer::PlayEnterSE() {
    if (BaseSEPlayer* player = BaseSEPlayer::instance()) player->PlayCommonSE(enterSEName, &transform());
}

void ProtoSheepSoundPlayer::PlayHitSE() {
    if (BaseSEPlayer* player = BaseSEPlayer::instance()) player->PlayCommonSE(hitSEName, &transform());
}

namespace {
// One throttle for every sheep of a run; a new engine's clock starts again, so it starts over.
EntrySoundThrottle sheepThrottle;
// Registered apart from the car throttle, so a car's entry sound does not silence a sheep's. The
// bool only serves to run Register during static initialisation.
[[maybe_unused]] const bool sheepThrottleReset =
    engine::ProcessState::Register("sheep entry sound", [] { sheepThrottle = {}; });
}  // namespace

EntrySoundThrottle& ProtoSheepModel::entryThrottle() {
    return sheepThrottle;
}

void ProtoSheepModel::Reflect(engine::Reflector& r) {
    FallingObjectBase::Reflect(r);
    r("controller", controller)("feedbackReactor", feedbackReactor)("scoreThrower", scoreThrower);
}

void ProtoSheepModel::Start() {
    ProtoSheepController* c = controller.get();
    BaseProtoSheepObserver* observer = c ? c->observer() : nullptr;
    if (!observer) return;
    MVUtility::AddEventListener(observer->GetHitObservable(), this, &ProtoSheepModel::Event_OnHit);
    MVUtility::AddEventListener(observer->GetEnterObservable(), this, &ProtoSheepModel::Event_OnEnter);
}

void ProtoSheepModel::Event_OnHit(PeltoCharacter* s) {
    PeltoCharacterFeedbackReactor* reactor = feedbackReactor.get();
    // The busy test comes before Feedback, which can itself make the reactor busy. Further
    // contacts during a running hit therefore add no sound or score; with no reactor, only the
    // camera test holds contacts back.
    if ((reactor && reactor->IsProcessing()) ||
        !MVGlobalUtility::IsInsideCameraArea(engine::Camera::main(), &transform()))
        return;
    if (reactor) reactor->Feedback(s);
    ProtoSheepController* c = controller.get();
    if (BaseProtoSheepSoundPlayer* player = c ? c->soundPlayer() : nullptr) player->PlayHitSE();
    if (BaseScoreThrower* thrower = scoreThrower.get()) thrower->Throw();
}

void ProtoSheepModel::Event_OnEnter() {
    // If another sheep took the throttle 0.3 s ago, this one stays silent, and ProtoSheepObserver
    // will not call again.
    if (!entryThrottle().TryStart()) return;
    ProtoSheepController* c = controller.get();
    if (BaseProtoSheepSoundPlayer* player = c ? c->soundPlayer() : nullptr) player->PlayEnterSE();
}

}  // namespace morvella
