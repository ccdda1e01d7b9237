/*
 * Turns a character's contacts with a car, and the car's first appearance, into push-back,
 * animation, sound, score and an obstacle-hit event. ProtoCarObserver merges its detectors into
 * two contact streams and one first-visible signal; ProtoCarModel subscribes to them in Start and
 * reaches the animator and sound player through its controller. Missing references are skipped, so
 * a partly set up car still does the rest. CarObstacle stands apart and runs on its own timer.
 */
#include "stage/objects/ProtoCars.h"

#include "audio/BaseSEPlayer.h"
#include "core/helpers/MVGlobalUtility.h"
#include "core/helpers/MVUtility.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "core/visibles/VisibleObserver.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/objects/PeltoCharacterFeedbackReactor.h"
#include "stage/scoring/BaseScoreThrower.h"

namespace morvella {

MV_REGISTER_COMPONENT(ProtoCarObserver);
MV_REGISTER_COMPONENT(ProtoCarSoundPlayer);
MV_REGISTER_COMPONENT(ProtoCarAnimator);
MV_REGISTER_COMPONENT(ProtoCarController);
MV_REGISTER_COMPONENT(ProtoCarModel);
MV_REGISTER_COMPONENT(CarObstacle);

// A negative `_startedAt` means never started. After a start at 10.0 the throttle runs at 10.4 and
// is free again at 10.5, since the upper bound is exclusive.
bool EntrySoundThrottle::IsRunning() const {
    const float now = engine::Time::time();
    // A clock that went back (a new run of the engine) frees it too.
    return _startedAt >= 0 && now >= _startedAt && now < _startedAt + 0.5f;
}

bool EntrySoundThrottle::TryStart() {
    // A refused call leaves `_startedAt` alone, so repeated requests cannot stretch the 0.5 s.
    if (IsRunning()) return false;
    _startedAt = engine::Time::time();
    return true;
}

void ProtoCarObserver::Reflect(engine::Reflector& r) {
    r("collisionDetectors", collisionDetectors)("bonnetCollisionDetectors", bonnetCollisionDetectors);
    r("becameVisibleObserver", becameVisibleObserver);
}

void ProtoCarObserver::Awake() {
    for (const auto& d : collisionDetectors)
        if (PeltoCharacterCollisionDetector* detector = d.get())
            MVUtility::AddEventListener(detector->OnEnter(), this, &ProtoCarObserver::Event_OnBody);
    for (const auto& d : bonnetCollisionDetectors)
        if (PeltoCharacterCollisionDetector* detector = d.get())
            MVUtility::AddEventListener(detector->OnEnter(), this, &ProtoCarObserver::Event_OnBonnet);
    if (VisibleObserver* visible = becameVisibleObserver.get())
        visible->GetBecameVisibleObservable()
            .Subscribe([this](engine::SceneObject*) {
                if (alreadyVisible) return;
                // Set before OnNext, so a visibility report caused by a subscriber would not
                // signal twice.
                alreadyVisible = true;
                firstVisible.OnNext(engine::Unit{});
            })
            .AddTo(this);
}

void ProtoCarObserver::Event_OnBody(const engine::Collision&, PeltoCharacter* character) {
    collision.OnNext(character);
}

void ProtoCarObserver::Event_OnBonnet(const engine::Collision&, PeltoCharacter* character) {
    collisionToBonnet.OnNext(character);
}

void ProtoCarSoundPlayer::PlayEnterSE() {
    if (BaseSEPlayer* player = BaseSEPlayer::instance()) player->PlayCommonSE(enterSEName, &transform());
}

void ProtoCarSoundPlayer::PlayHitSE() {
    if (BaseSEPlayer* player = BaseSEPlayer::instance()) player->PlayCommonSE(hitSEName, &transform());
}

void ProtoCarAnimator::Hit() {
    engine::Animator* a = animator.get();
    // The count stops at 1: it only tells the first hit from later ones, and it advances even when
    // there is no animator.
    if (_calledNum == 0) {
        ++_calledNum;
        if (a) a->SetBool(firstHitParamName, true);
        return;
    }
    if (a) a->SetTrigger(hitParamName);
}

namespace {
// One throttle for every car of a run; a new engine's clock starts again, so it starts over.
EntrySoundThrottle carThrottle;
// The bool is there only so that Register runs during static initialisation; the callback puts
// `_startedAt` back to -1.
[[maybe_unused]] const bool carThrottleReset =
    engine::ProcessState::Register("car entry sound", [] { carThrottle = {}; });
}  // namespace

EntrySoundThrottle& ProtoCarModel::entryThrottle() {
    return carThrottle;
}

void ProtoCarModel::Reflect(engine::Reflector& r) {
    FallingObjectBase::Reflect(r);
    r("controller", controller)("feedbackReactor", feedbackReactor)("hittenScoreThrower", hittenScoreThrower);
    r("hittenToBonnetScoreThrower", hittenToBonnetScoreThrower);
}

// Without a controller or observer the car wires nothing and does not react to contacts. The
// lambdas capture a raw `this`, which is why each subscription is tied to the model with AddTo.
void ProtoCarModel::Start() {
    ProtoCarController* c = controller.get();
    BaseProtoCarObserver* observer = c ? c->observer() : nullptr;
    if (!observer) return;
    observer->GetCollisionObservable().Subscribe([this](PeltoCharacter* s) { OnBody(s); }).AddTo(this);
    observer->GetCollisionToBonnetObservable()
        .Subscribe([this](PeltoCharacter* s) { OnBonnet(s); })
        .AddTo(this);
    observer->GetFirstVisibleObservable().Subscribe([this](engine::Unit) { OnFirstVisible(); }).AddTo(this);
}

bool ProtoCarModel::OnScreen() const {
    return MVGlobalUtility::IsInsideCameraArea(engine::Camera::main(), &transform());
}

void ProtoCarModel::Sound() {
    ProtoCarController* c = controller.get();
    if (BaseProtoCarSoundPlayer* player = c ? c->soundPlayer() : nullptr) player->PlayHitSE();
}

void ProtoCarModel::OnBody(PeltoCharacter* s) {
    PeltoCharacterFeedbackReactor* reactor = feedbackReactor.get();
    // Tested before Feedback, which can itself make the reactor busy; a body contact during a
    // running hit gives no sound, score or event. Without a reactor, each on-screen contact
    // counts.
    if ((reactor && reactor->IsProcessing()) || !OnScreen()) return;
    if (reactor) reactor->Feedback(s);
    Sound();
    if (BaseScoreThrower* thrower = hittenScoreThrower.get()) thrower->Throw();
    MVRuntimeEvents::OnCharacterHitOnObstacle().Invoke();
}

// There is no idle test here: while a hit runs, Feedback starts nothing new, but animation, sound,
// score and event still follow.
void ProtoCarModel::OnBonnet(PeltoCharacter* s) {
    if (!OnScreen()) return;
    ProtoCarController* c = controller.get();
    if (BaseProtoCarAnimator* animator = c ? c->animator() : nullptr) animator->Hit();
    if (PeltoCharacterFeedbackReactor* reactor = feedbackReactor.get()) reactor->Feedback(s);
    Sound();
    if (BaseScoreThrower* thrower = hittenToBonnetScoreThrower.get()) thrower->Throw();
    MVRuntimeEvents::OnCharacterHitOnObstacle().Invoke();
}

void ProtoCarModel::OnFirstVisible() {
    // ProtoCarObserver signals first visibility once, so a car refused here does not get its entry
    // sound later.
    if (!entryThrottle().TryStart()) return;
    ProtoCarController* c = controller.get();
    if (BaseProtoCarSoundPlayer* player = c ? c->soundPlayer() : nullptr) player->PlayEnterSE();
}

void CarObstacle::Reflect(engine::Reflector& r) {
    r("angleRange", angleRange)("goingTimeRange", goingTimeRange);
}

void CarObstacle::Awake() {
    transform().set_rotation(angleRange.random());
}

void CarObstacle::Start() {
    StartRoutine(Going(goingTimeRange.random()));
}

engine::Routine CarObstacle::Going(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // Looked up after the wait and on this very object; without an animator there, the routine
    // just ends.
    if (engine::Animator* animator = sceneObject()->GetComponent<engine::Animator>())
        animator->SetTrigger("Go");
}

void CarObstacle::HandleExitEvent() {
    MVGlobalUtility::Destroy(sceneObject());
}

// Makes the method reachable by name for the clip's event, so a rename has to be matched in the
// clips.
MV_REGISTER_METHOD(CarObstacle, HandleExitEvent);

}  // namespace morvella
