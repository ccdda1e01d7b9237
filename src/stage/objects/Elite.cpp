/*
 * Turns contacts with the parts of one large face into animation, scores, sounds and events. Named
 * collision and trigger handlers are the entry points; those for the face, glasses and wig share
 * one set of object ids, so an object counts for only the first of them it touches. OnHitCollision
 * bounces a character and queues it, and Update drops it once its delay has passed, besides moving
 * the mouth. Awake calls Reset, which empties the id sets and returns the mouth and screenshot
 * timing to their starting values.
 */
#include "stage/objects/Elite.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "audio/BaseSEPlayer.h"
#include "chain/PeltoCharacter.h"
#include "core/helpers/MVUtility.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "core/settings/MVGameSettings.h"
#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/BoundValueEvent.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/levels/LevelSettings.h"
#include "stage/scoring/BaseScoreStore.h"
#include "stage/scoring/ScoreEffectEmitter.h"

namespace morvella {

MV_REGISTER_COMPONENT(Elite);
// Scene data binds to the handlers by these names, so a renamed handler needs its scenes changed
// too.
MV_REGISTER_VALUE_HANDLER(Elite, OnCollisionFace);
MV_REGISTER_VALUE_HANDLER(Elite, OnCollisionGlasses);
MV_REGISTER_VALUE_HANDLER(Elite, OnCollisionWig);
MV_REGISTER_VALUE_HANDLER(Elite, OnCollisionJoe);
MV_REGISTER_VALUE_HANDLER(Elite, OnHitCollision);
MV_REGISTER_METHOD(Elite, OnPassThroat);

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

PeltoCharacter* CharacterOf(engine::SceneObject* object) {
    return object ? object->GetComponent<PeltoCharacter>() : nullptr;
}

PeltoCharacter* CharacterOf(const engine::Collider* collider) {
    return collider ? CharacterOf(collider->sceneObject()) : nullptr;
}

}  // namespace

Elite::HittedInfo::HittedInfo(PeltoCharacter* character, float delay)
    : character(character), delay(delay), elapsed(0) {}

// Follows the live character: its instance id while it exists, 0 once it is gone. The hash is
// therefore not stable across the character's destruction.
std::size_t Elite::HittedInfo::Hash() const {
    const PeltoCharacter* c = character.get();
    return std::hash<engine::InstanceId>{}(c ? c->GetInstanceID() : 0);
}

// Run state such as the glasses level, the wig level and the flip flag is reflected beside the
// settings, so scene data can start it at other values.
void Elite::Reflect(engine::Reflector& r) {
    r("_entireTransform", _entireTransform)("eliteAnimator", eliteAnimator)("hittedTriggerName",
                                                                            hittedTriggerName);
    r("mouthFloatName", mouthFloatName)("glassesIntName", glassesIntName);
    r("enabledHittedSound", enabledHittedSound)("hittedSoundName", hittedSoundName);
    r("enabledPassedThroatSound", enabledPassedThroatSound)("passedSoundName", passedSoundName);
    r("faceCollisionNum", faceCollisionNum)("glassesDamageLevelThreshold", glassesDamageLevelThreshold);
    r("glasses3Object", glasses3Object)("glassesFragments", glassesFragments);
    r("glassesAddingForceRange", glassesAddingForceRange)("glassesAddingTorqueRange",
                                                          glassesAddingTorqueRange);
    r("_currentGlassesLevel", _currentGlassesLevel)("glassesCollisionNum", glassesCollisionNum);
    r("finishAndDisactives", finishAndDisactives);
    r("bounceVelocity", bounceVelocity)("hittedCharacterColor", hittedCharacterColor);
    r("screenShotDelay", screenShotDelay)("m_screenshotTiming", m_screenshotTiming);
    r("_wigTriggerName", _wigTriggerName)("_wigLevelName", _wigLevelName)("_maxWigLevel", _maxWigLevel);
    r("_wigLayerName", _wigLayerName)("_wigBody", _wigBody)("_wigLevel", _wigLevel)("_flippedWig",
                                                                                    _flippedWig);
    r("_glassesBrokenScore", _glassesBrokenScore)("_glassesScoreEmitter", _glassesScoreEmitter);
    r("_wigFlippedScore", _wigFlippedScore)("_wigScoreEmitter", _wigScoreEmitter);
}

void Elite::Awake() {
    _instance.Reset(this);
    Reset();
    MVUtility::AddEventListener(MVRuntimeEvents::OnRetryGame(), this, &Elite::OnRetryGame);
}

void Elite::Start() {
    // The level may want the face seen from the other side: a half turn about y, which the
    // engine keeps as a mirror image (sprites and colliders alike).
    MVGameSettings* settings = MVGameSettings::main();
    std::shared_ptr<LevelSettings> level;
    if (!settings || !settings->TryGetSelectedLevelSettings(level) || !level) return;
    engine::Transform* entire = _entireTransform.get();
    if (!level->makeEliteReverseDirection() || !entire) return;
    // The z rotation and the scale are passed back as they were, so the turn does not disturb the
    // object's tilt or size.
    entire->SetLocalEulerAnglesAndScale({0, 180, entire->localRotation()}, entire->localScale());
}

void Elite::Update() {
    const float dt = engine::Time::deltaTime();
    // When no update is needed the animator is left alone, so a value written by
    // ControlMouthClosingWithCurve, which drives the same float, is not overwritten.
    if (mouthFloat.NeedUpdate()) {
        mouthFloat.Update(dt);
        MakeMouthFloat(mouthFloat.value());
    }
    UpdateDropOff(dt);
}

void Elite::Reset() {
    // With the ids gone, objects that were counted before can count again.
    hittedObjectSet.clear();
    passedCharacterSet.clear();
    // A fresh interpolation from 0 to 0 discards one still under way.
    mouthFloat = IntrpFloat(0, 0, IntrpType::EaseInOut);
    MakeMouthFloat(0);
    for (const auto& collider : finishAndDisactives)
        if (engine::Collider* c = collider.get()) c->sceneObject()->SetActive(true);
    // -1 means "no contact yet" and is the value MarkScreenshotTiming tests for.
    m_screenshotTiming = -1;
}

void Elite::MakeMouthFloat(float v) {
    if (engine::Animator* animator = eliteAnimator.get()) animator->SetFloat(mouthFloatName, v);
}

// Only prepares the interpolation; the animator receives its values through Update.
void Elite::SetMouthFloat(float v, float time) {
    mouthFloat.SetFromAndTo(0, v);
    mouthFloat.SetDelay(time);
    mouthFloat.Interpolate();
}

engine::Routine Elite::ControlMouthClosingWithCurve(const engine::AnimationCurve& curveIn) {
    // Copies: what the caller passed need not outlive the first wait.
    const engine::AnimationCurve curve = curveIn;
    // The last key's time serves as the duration. An empty curve gives 0, so the loop still
    // evaluates it at t = 0.
    const float last = curve.length() > 0 ? curve.keys().back().time : 0.0f;
    float t = 0;
    while (t <= last) {
        // One sample per frame: with a last key at 0.5 and frames of 0.2, the curve is read at 0,
        // 0.2 and 0.4.
        MakeMouthFloat(curve.Evaluate(t));
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}

bool Elite::Register(engine::SceneObject* hitting) {
    if (!hitting) return false;
    // insert reports true only for a new id. Null returns false earlier, so a caller that gets
    // true may use the object.
    return hittedObjectSet.insert(hitting->GetInstanceID()).second;
}

void Elite::RaiseHitElite(engine::SceneObject* hitting) {
    // Objects without a PeltoCharacter still count as hits in the calling handlers, but raise no
    // event.
    if (PeltoCharacter* character = CharacterOf(hitting)) MVRuntimeEvents::OnHitElite().Invoke(character);
}

void Elite::MarkScreenshotTiming() {
    // The first contact fixes the value; later ones find it changed from -1 and do not restart it.
    if (m_screenshotTiming == -1) m_screenshotTiming = screenShotDelay;
}

void Elite::OnCollisionFace(const engine::Collision& collision) {
    engine::SceneObject* hitting = collision.sceneObject();
    // Comes before every effect, so a repeated touch changes no counter, animation or sound.
    if (!Register(hitting)) return;
    MarkScreenshotTiming();
    ++faceCollisionNum;
    if (engine::Animator* animator = eliteAnimator.get()) animator->SetTrigger(hittedTriggerName);
    if (enabledHittedSound && BaseSEPlayer::instance())
        BaseSEPlayer::instance()->PlayCommonSE(hittedSoundName);
    RaiseHitElite(hitting);
}

void Elite::OnCollisionGlasses(const engine::Collision& collision) {
    engine::SceneObject* hitting = collision.sceneObject();
    if (!Register(hitting)) return;
    MarkScreenshotTiming();
    ++glassesCollisionNum;
    engine::Animator* animator = eliteAnimator.get();
    const int thresholds = static_cast<int>(glassesDamageLevelThreshold.size());
    // Also the bounds check for the read below. With four thresholds, levels 0 to 3 enter; a hit
    // that raises 3 to 4 breaks the glasses, and from then on the block is skipped, so the score
    // is added once.
    if (animator && _currentGlassesLevel < thresholds) {
        if (glassesDamageLevelThreshold[static_cast<size_t>(_currentGlassesLevel)] >= glassesCollisionNum)
            ++_currentGlassesLevel;
        animator->SetInteger(glassesIntName, _currentGlassesLevel);
        if (_currentGlassesLevel == 4) BreakGlasses();
    }
    RaiseHitElite(hitting);
}

void Elite::BreakGlasses() {
    if (engine::SceneObject* broken = glasses3Object.get()) broken->SetActive(true);
    if (engine::Animator* animator = eliteAnimator.get()) animator->SetInteger(glassesIntName, 4);
    for (const auto& fragment : glassesFragments) {
        engine::Rigidbody* body = fragment.get();
        if (!body) continue;
        // Angles from 0 to pi have a sine of 0 or more, so fragments are thrown sideways or
        // upward, never down. An angle of pi/2 with force 5 gives about (0, 5).
        const float a = engine::Random::Range(0.0f, engine::kPi);
        const float force = glassesAddingForceRange.random();
        body->AddForce(engine::Vector2{std::cos(a), std::sin(a)} * force, engine::ForceMode::Impulse);
        body->AddTorque(glassesAddingTorqueRange.random(), engine::ForceMode::Force);
    }
    AddScoreWithEffect(_glassesBrokenScore, _glassesScoreEmitter.get());
}

void Elite::OnCollisionWig(const engine::Collision& collision) {
    if (!Register(collision.sceneObject())) return;
    // Counted even without an animator, so the wig can still flip.
    ++_wigLevel;
    engine::Animator* animator = eliteAnimator.get();
    if (animator) {
        animator->SetInteger(_wigLevelName, _wigLevel);
        animator->SetTrigger(_wigTriggerName);
    }
    // The flag limits the flip to one time, and the _wigBody test is what lets FlipWig use the
    // body unchecked. Starting from level 0 with a maximum of 3, the third registered object flips
    // it.
    if (!_flippedWig && _wigLevel >= _maxWigLevel && _wigBody) FlipWig();
}

void Elite::FlipWig() {
    // Weight 0 takes the layer out of the animation blend before physics takes over the wig.
    if (engine::Animator* animator = eliteAnimator.get()) animator->SetLayerWeight(_wigLayerName, 0);
    engine::Rigidbody* wig = _wigBody.get();
    // Simulation is switched on before the force, which a body outside the simulation would not
    // respond to.
    wig->set_simulated(true);
    wig->AddForce({40, 40}, engine::ForceMode::Force);
    _flippedWig = true;
    AddScoreWithEffect(_wigFlippedScore, _wigScoreEmitter.get());
}

// The score and the effect are independent: without a store the effect still shows, and without an
// emitter the score still counts.
void Elite::AddScoreWithEffect(const std::string& key, engine::Transform* emitter) {
    if (BaseScoreStore* store = BaseScoreStore::instance()) store->AddScore(key);
    if (ScoreEffectEmitter* effects = ScoreEffectEmitter::instance(); effects && emitter)
        effects->Emit(key, emitter->position());
}

// Keeps no record of earlier hits, so each collision by a character raises the event again.
void Elite::OnCollisionJoe(const engine::Collision& collision) {
    PeltoCharacter* character = CharacterOf(collision.collider());
    if (!character) return;
    MarkScreenshotTiming();
    MVRuntimeEvents::OnHitElite().Invoke(character);
}

void Elite::OnHitCollision(const engine::Collision& collision) {
    PeltoCharacter* character = CharacterOf(collision.collider());
    if (!character) return;
    // One bounce per character. This list keeps its entry after UpdateDropOff removes the queued
    // info, so a dropped character is not bounced again.
    for (const auto& hit : hittedCharacters)
        if (hit.get() == character) return;

    character->IterateRb2ds([](engine::Rigidbody& body) { body.set_velocity({0, 0}); });
    const float dx = character->transform().position().x - transform().position().x;
    // Maps the horizontal offset to 0.4 to 1: at or left of this object gives 0.4, 2.5 units right
    // gives 0.7, and 5 or more gives 1. A larger k flattens the bounce.
    const float k = Clamp01(dx * 0.2f) * 0.6f + 0.4f;
    // Normalising first makes the speed depend on bounceVelocity alone, whatever k is.
    const engine::Vector2 velocity = engine::Vector2{k, 1}.normalized() * bounceVelocity;
    character->IterateRb2ds([&](engine::Rigidbody& body) { body.set_velocity(velocity); });

    const float r = Clamp01(collision.relativeVelocity().magnitude() / 50.0f);
    hittedCharacters.emplace_back(character);
    // Harder impacts drop sooner: a relative speed of 0 waits 1.75 seconds, 25 waits 1.125, and 50
    // or more waits 0.5.
    hittedInfos.emplace_back(character, (1 - r) * 1.25f + 0.5f);
}

void Elite::UpdateDropOff(float dt) {
    // Walks backward because entries are erased on the way; the indices still to come stay valid.
    for (size_t i = hittedInfos.size(); i-- > 0;) {
        HittedInfo& info = hittedInfos[i];
        PeltoCharacter* character = info.character.get();
        if (!character) {  // gone since its bounce
            hittedInfos.erase(hittedInfos.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        info.elapsed += dt;
        if (info.elapsed <= info.delay) continue;
        character->Disconnect();
        character->SetConnectedLimit();
        // At scale 10, gravity pulls each body ten times as strongly as at scale 1.
        character->IterateRb2ds([](engine::Rigidbody& body) { body.set_gravityScale(10); });
        // Removing the entry makes the drop happen once.
        hittedInfos.erase(hittedInfos.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Elite::OnPassThroat(engine::Collider* collider) {
    PeltoCharacter* character = CharacterOf(collider);
    // A separate set from the hit ids, so a character that already struck the face still counts
    // here, but only once however many of its contacts pass.
    if (!character || !passedCharacterSet.insert(character->GetInstanceID()).second) return;
    MarkScreenshotTiming();
    // Raised before the event, so listeners read a total that includes this character.
    MVRuntimeData::set_NumIntoTheMouth(MVRuntimeData::NumIntoTheMouth() + 1);
    if (enabledPassedThroatSound && BaseSEPlayer::instance())
        BaseSEPlayer::instance()->PlayCommonSE(passedSoundName);
    MVRuntimeEvents::OnEnterMouth().Invoke(character);
}

}  // namespace morvella
