/*
 * A hoop that is either passed for score or spoiled by a touch. HuraHoopObserver merges the
 * contacts of its detectors into a hit and a through stream, and HuraHoopModel subscribes to them
 * through the controller, which also hands it the animator and sound player. The first hit on
 * screen sets `_hasHit`, after which further hits and passages are ignored. Boosting changes both
 * outcomes: a passage feeds the combo instead of the plain score, and a hit may take a character
 * off the chain. The observer's finish signal destroys the hoop.
 */
#include "stage/objects/HuraHoops.h"

#include "audio/BaseSEPlayer.h"
#include "chain/MVControllerBase.h"
#include "chain/MorvellaManager.h"
#include "core/flags/BaseFlagSystem.h"
#include "core/flags/TimerFlag.h"
#include "core/helpers/MVGlobalUtility.h"
#include "core/helpers/MVUtility.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/MainSceneMaster.h"
#include "stage/scoring/BaseScoreThrower.h"
#include "stage/scoring/HoopComboScore.h"

namespace morvella::Levels::HuraHoops {

void HuraHoopAnimator::Reflect(engine::Reflector& r) {
    r("animator", animator)("successParamName", successParamName)("failParamName", failParamName);
}

void HuraHoopAnimator::Success() {
    if (engine::Animator* a = animator.get()) a->SetTrigger(successParamName);
}

void HuraHoopAnimator::Fail() {
    if (engine::Animator* a = animator.get()) a->SetTrigger(failParamName);
}

void HuraHoopObserver::Reflect(engine::Reflector& r) {
    r("hitDetectors", hitDetectors)("throughDetectors", throughDetectors);
}

void HuraHoopObserver::Start() {
    for (const auto& h : hitDetectors)
        if (PeltoCharacterCollisionDetector* d = h.get())
            MVUtility::AddEventListener(d->OnEnter(), this, &HuraHoopObserver::Event_OnHit);
    for (const auto& t : throughDetectors)
        if (PeltoCharacterTriggerDetector* d = t.get())
            MVUtility::AddEventListener(d->OnEnter(), this, &HuraHoopObserver::Event_OnThrough);
}

// All hit detectors feed one stream, so a subscriber learns which character touched the hoop but
// not which part of it.
void HuraHoopObserver::Event_OnHit(const engine::Collision&, PeltoCharacter* character) {
    hit.OnNext(character);
}

// Nothing is filtered here: a character that enters two through detectors is reported twice, and
// the model handles each report as a passage.
void HuraHoopObserver::Event_OnThrough(engine::SceneObject*, PeltoCharacter* character) {
    through.OnNext(character);
}

void HuraHoopSoundPlayer::Reflect(engine::Reflector& r) {
    r("hitSound", hitSound)("throughSound", throughSound);
}

void HuraHoopSoundPlayer::PlayHitSE() {
    if (BaseSEPlayer* player = BaseSEPlayer::instance()) player->PlayCommonSE(hitSound, &transform());
}

void HuraHoopSoundPlayer::PlayThroughSE() {
    if (BaseSEPlayer* player = BaseSEPlayer::instance()) player->PlayCommonSE(throughSound, &transform());
}

// The data keys have no leading underscore although the fields do, so stage data must use the
// names given here.
void HuraHoopController::Reflect(engine::Reflector& r) {
    r("animator", _animator)("observer", _observer)("soundPlayer", _soundPlayer);
}

void HuraHoopModel::Reflect(engine::Reflector& r) {
    r("controller", controller)("throughScoreThrower", throughScoreThrower);
    r("_canDisconnectCharacterOnFlick", _canDisconnectCharacterOnFlick);
}

// The run must allow it and the character must still be joined. A missing flag system refuses, but
// a missing flag permits: only an existing flag that reads false blocks the removal.
bool HuraHoopModel::CheckCanDisconnect(const PeltoCharacter* character) {
    MorvellaManager* manager = MorvellaManager::instance();
    if (!MVRuntimeData::CanDisconnectCharacters() || !character || !manager ||
        !manager->IsConnected(character))
        return false;
    BaseFlagSystem* flags = BaseFlagSystem::Instance();
    if (!flags) return false;
    TimerFlag* flag = flags->GetFlag<TimerFlag>(CanDisconnectFlag);
    return !flag || flag->GetFlag();
}

// Without a controller or an observer nothing is subscribed and the hoop stays inert. OnHit and
// OnThrough rely on this: they use the controller without testing it, since they are reached only
// through these subscriptions. The lambdas capture a bare `this`, so each subscription is tied to
// the component with AddTo.
void HuraHoopModel::Start() {
    BaseHuraHoopObserver* observer = controller.get() ? controller->observer() : nullptr;
    if (!observer) return;
    observer->GetHitObservable().Subscribe([this](PeltoCharacter* c) { OnHit(c); }).AddTo(this);
    observer->GetThroughObservable().Subscribe([this](PeltoCharacter* c) { OnThrough(c); }).AddTo(this);
    observer->GetFinishObservable()
        .Subscribe([this](engine::Unit) { MVGlobalUtility::Destroy(sceneObject()); })
        .AddTo(this);
}

namespace {

// A missing master or player controller counts as not boosting, so a passage then throws the plain
// score and a hit takes nobody off.
bool IsBoosting() {
    MainSceneMaster* master = MainSceneMaster::instance();
    MVControllerBase* player = master ? master->playerController() : nullptr;
    return player && player->isBoost();
}

}  // namespace

// The camera test is on the hoop, not the character. A touch off screen returns before `_hasHit`
// is set, so the hoop can still be passed or hit once it is in view.
void HuraHoopModel::OnHit(PeltoCharacter* character) {
    if (_hasHit || !MVGlobalUtility::IsInsideCameraArea(engine::Camera::main(), &transform())) return;
    HuraHoopController* c = controller.get();
    if (BaseHuraHoopAnimator* a = c->animator()) a->Fail();
    if (BaseHuraHoopSoundPlayer* s = c->soundPlayer()) s->PlayHitSE();
    // Set before the removal checks, so even a hit that takes nobody off spoils the hoop.
    _hasHit = true;
    // Only a character that may come off now takes the head with it.
    if (!_canDisconnectCharacterOnFlick || !IsBoosting() || !CheckCanDisconnect(character)) return;
    MorvellaManager* manager = MorvellaManager::instance();
    // The touching character only decides whether a removal may happen. RemoveUnderside is not
    // told about it, so the one that comes off can be another.
    PeltoCharacter* removed = manager ? manager->RemoveUnderside() : nullptr;
    if (!removed) return;
    // The removed character has left the chain, but its object stays for 2 s before it goes.
    MVGlobalUtility::Destroy(removed->sceneObject(), 2);
    // This is the flag CheckCanDisconnect reads, and it is touched only after a character really
    // came off; a refused or empty removal leaves it as it was.
    if (BaseFlagSystem* flags = BaseFlagSystem::Instance())
        if (TimerFlag* flag = flags->GetFlag<TimerFlag>(CanDisconnectFlag)) flag->SetFor(1, false, false);
}

// A passage does not set `_hasHit`, so several characters can score on one hoop until it is hit. A
// later hit still plays the failure.
void HuraHoopModel::OnThrough(PeltoCharacter* character) {
    if (_hasHit || !MVGlobalUtility::IsInsideCameraArea(engine::Camera::main(), &transform())) return;
    HuraHoopController* c = controller.get();
    if (BaseHuraHoopAnimator* a = c->animator()) a->Success();
    if (BaseHuraHoopSoundPlayer* s = c->soundPlayer()) s->PlayThroughSE();
    // Raised for boosted and plain passages alike, before either kind of score is given.
    MVRuntimeEvents::OnCharacterGoThroughHoop().Invoke();
    if (!IsBoosting()) {
        if (BaseScoreThrower* thrower = throughScoreThrower.get()) thrower->Throw();
        return;
    }
    // The combo needs the character's transform, so a null character adds nothing to it, although
    // the animation, the sound and the event have already gone out. The plain score above needs no
    // character.
    MainSceneMaster* master = MainSceneMaster::instance();
    if (HoopComboScore* combo = master ? master->hoopComboScore() : nullptr)
        if (character) combo->Increment(&character->transform());
}

}  // namespace morvella::Levels::HuraHoops

namespace morvella {

using Levels::HuraHoops::HuraHoopAnimator;
using Levels::HuraHoops::HuraHoopController;
using Levels::HuraHoops::HuraHoopModel;
using Levels::HuraHoops::HuraHoopObserver;
using Levels::HuraHoops::HuraHoopSoundPlayer;
MV_REGISTER_COMPONENT(HuraHoopAnimator);
MV_REGISTER_COMPONENT(HuraHoopObserver);
MV_REGISTER_COMPONENT(HuraHoopSoundPlayer);
MV_REGISTER_COMPONENT(HuraHoopController);
MV_REGISTER_COMPONENT(HuraHoopModel);
MV_REGISTER_METHOD(HuraHoopObserver, HandleFinishAnimation);

}  // namespace morvella
