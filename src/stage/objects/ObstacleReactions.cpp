/*
 * Connects detectors and visibility observers to animator commands, sounds, triggers and scores.
 * Each component subscribes in its Start(), and a component without its detector or observer stays
 * idle. The animators run one command per contact, while the two event components pass a hash of
 * the object to ObstacleEvent::CheckAndPlay(), where the event's condition decides if anything
 * happens. Each event keeps its own condition, so events in one list can answer the same contact
 * differently.
 */
#include "stage/objects/ObstacleReactions.h"

#include "audio/BaseSEPlayer.h"
#include "core/helpers/MVUtility.h"
#include "core/visibles/VisibleObserver.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/scoring/BaseScoreStore.h"

namespace morvella {

MV_REGISTER_COMPONENT(CollisionAnimator);
MV_REGISTER_COMPONENT(TriggerAnimator);
MV_REGISTER_COMPONENT(ObstacleCollisionEvent);
MV_REGISTER_COMPONENT(ObstacleViewEvent);
MV_REGISTER_COMPONENT(ObstacleSEPlayer);
MV_REGISTER_COMPONENT(BaseObstacle);
MV_REGISTER_COMPONENT(Obstacle);

void CollisionAnimator::Start() {
    PeltoCharacterCollisionDetector* detector = _detector.get();
    if (!detector) return;
    // Each test rules out one case: Enter subscribes only to entering, Exit only to leaving, and
    // any other value passes both tests. In that last case the same handler runs twice for a
    // visit, once at each end.
    if (_collisionType != CollisionType::Exit)
        MVUtility::AddEventListener(detector->OnEnter(), this, &CollisionAnimator::HandleOnCollision);
    if (_collisionType != CollisionType::Enter)
        MVUtility::AddEventListener(detector->OnExit(), this, &CollisionAnimator::HandleOnCollision);
}

void CollisionAnimator::HandleOnCollision(const engine::Collision&, PeltoCharacter* character) {
    // The hash identifies the character's object for the command, and a missing character is
    // hashed as null instead of stopping the command.
    _command.Execute(_targetAnimator.get(), HashOf(character ? character->sceneObject() : nullptr));
}

void TriggerAnimator::Start() {
    PeltoCharacterTriggerDetector* detector = _detector.get();
    if (!detector) return;
    // The selection works as in CollisionAnimator, but on a trigger area, which characters pass
    // through without being stopped.
    if (_collisionType != CollisionType::Exit)
        MVUtility::AddEventListener(detector->OnEnter(), this, &TriggerAnimator::HandleOnCollision);
    if (_collisionType != CollisionType::Enter)
        MVUtility::AddEventListener(detector->OnExit(), this, &TriggerAnimator::HandleOnCollision);
}

void TriggerAnimator::HandleOnCollision(engine::SceneObject*, PeltoCharacter* character) {
    _command.Execute(_targetAnimator.get(), HashOf(character ? character->sceneObject() : nullptr));
}

void ObstacleEvent::CheckAndPlay(int hash, engine::Animator* animator) {
    // The condition is asked first and on each call, even for an event that names nothing to play.
    // A refusal drops the sound, the trigger and the score together. Once it passes, each stands
    // alone: with a sound and a score but no trigger, the animator is left untouched.
    if (!condition.AddAndCheck(hash)) return;
    if (!seKey.empty())
        if (BaseSEPlayer* player = BaseSEPlayer::instance()) player->PlayCommonSE(seKey);
    if (!trigger.empty() && animator) animator->SetTrigger(trigger);
    if (!scoreID.empty())
        if (BaseScoreStore* store = BaseScoreStore::instance()) store->AddScore(scoreID);
}

void ObstacleCollisionEvent::Start() {
    // All the detectors feed the same events, so a character that touches two of them reaches each
    // condition twice, with the same hash both times.
    for (const auto& d : _detectors)
        if (PeltoCharacterCollisionDetector* detector = d.get())
            MVUtility::AddEventListener(detector->OnEnter(), this,
                                        &ObstacleCollisionEvent::Event_OnEnterCollision);
}

void ObstacleCollisionEvent::Event_OnEnterCollision(const engine::Collision&, PeltoCharacter* character) {
    const int hash = HashOf(character ? character->sceneObject() : nullptr);
    // The events are taken by reference, since a copy would lose whatever the condition keeps
    // between contacts.
    for (ObstacleEvent& e : _events) e.CheckAndPlay(hash, _animator.get());
}

void ObstacleViewEvent::Start() {
    VisibleObserver* observer = _observer.get();
    if (!observer) return;
    observer->GetBecameVisibleObservable()
        .Subscribe([this](engine::SceneObject* o) {
            // The hash here is of the object the observer sends, not of a character, so these
            // conditions tell observed objects apart.
            for (ObstacleEvent& e : _visibleEvents) e.CheckAndPlay(HashOf(o), _animator.get());
        })
        .AddTo(this);
    observer->GetBecameInvisibleObservable()
        .Subscribe([this](engine::SceneObject* o) {
            // Going out of view has its own list and so its own conditions, and what happens here
            // does not use up an event for coming into view.
            for (ObstacleEvent& e : _invisibleEvents) e.CheckAndPlay(HashOf(o), _animator.get());
        })
        .AddTo(this);
}

void ObstacleSEPlayer::Start() {
    if (PeltoCharacterCollisionDetector* detector = _collisionDetector.get())
        MVUtility::AddEventListener(detector->OnEnter(), this, &ObstacleSEPlayer::Event_OnEnterCollision);
}

void ObstacleSEPlayer::Event_OnEnterCollision(const engine::Collision&, PeltoCharacter*) {
    Play();
}

void ObstacleSEPlayer::Play() {
    // With _onlyFirst, the first call raises the count from 0 to 1 and later calls return here, so
    // the count stays at 1. The count rises even when no player exists, so a first sound missed
    // that way is not tried again. A direct call to Play() uses up the one chance just as a
    // contact does.
    if (_onlyFirst && _playingCount > 0) return;
    ++_playingCount;
    if (BaseSEPlayer* player = BaseSEPlayer::instance()) player->PlayCommonSE(_soundKey, &transform());
}

}  // namespace morvella
