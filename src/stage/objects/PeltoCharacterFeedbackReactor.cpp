/*
 * Answers a character's contact by pushing obstacle and character apart, and sometimes by taking a
 * character off the chain. A contact goes through Event_OnEnterCollision() and Feedback() to
 * FeedbackRoutine(), which holds back falling adjustment, and player control when the player's
 * character was hit, until EndHit(). Those two flags are global, so the file-level hits record
 * counts the holders across all reactors and the last one gives them back. Each hit that starts
 * must therefore reach EndHit() exactly once, by finishing, by being disabled or by being
 * destroyed.
 */
#include "stage/objects/PeltoCharacterFeedbackReactor.h"

#include <cmath>

#include "chain/MVControllerBase.h"
#include "chain/MorvellaManager.h"
#include "core/helpers/MVGlobalUtility.h"
#include "core/helpers/MVUtility.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/MainSceneMaster.h"

namespace morvella {

MV_REGISTER_COMPONENT(PeltoCharacterFeedbackReactor);

namespace {

// The flags all running hits share: how many hold each, and whether the first took it on.
struct SharedHits {
    int running = 0;
    bool tookAdjust = false;
    // This is counted apart from running, because only hits on the player's own character take
    // control. It can fall to zero, and control can return, while other hits still run.
    int control = 0;
    bool tookControl = false;
    // Slow motion ended while hits ran: the states own the flags now.
    bool released = false;
};
SharedHits hits;
// The variable exists for the registration its initialiser performs. The callback clears the
// counts, which would otherwise outlive the components that raised them.
[[maybe_unused]] const bool hitsReset = engine::ProcessState::Register("hit feedback", [] { hits = {}; });

}  // namespace

int PeltoCharacterFeedbackReactor::RunningHits() {
    return hits.running;
}

void PeltoCharacterFeedbackReactor::Reflect(engine::Reflector& r) {
    r("_fallingObject", _fallingObject)("_feedbackInternal", _feedbackInternal);
    r("_selfFeedbackOnNormal", _selfFeedbackOnNormal)("_selfFeedbackOnBoost", _selfFeedbackOnBoost);
    r("_oppositeFeedbackOnNormal", _oppositeFeedbackOnNormal)("_oppositeFeedbackOnDisconnection",
                                                              _oppositeFeedbackOnDisconnection);
    r("_oppositeFeedback", _oppositeFeedback)("_oppositeFeedbackTorque", _oppositeFeedbackTorque);
    r("_oppositeFeedbackMode", _oppositeFeedbackMode)("_selfFeedback", _selfFeedback);
    r("_selfHorizontalFeedbackMultiplier", _selfHorizontalFeedbackMultiplier)("_selfFeedbackTorque",
                                                                              _selfFeedbackTorque);
    r("_selfFeedbackMode", _selfFeedbackMode)("_useNormalFeedbackSettings", _useNormalFeedbackSettings);
    r("_disableAllCollidersOnCollision", _disableAllCollidersOnCollision);
    r("_canDisconnectOnNormal", _canDisconnectOnNormal)("_canDisconnectOnBoost", _canDisconnectOnBoost);
    r("_disconnectionOnlyFirst", _disconnectionOnlyFirst)("_disconnectionFeedback", _disconnectionFeedback);
    r("_disconnectionFeedbackTorque", _disconnectionFeedbackTorque)("_disconnectionFeedbackMode",
                                                                    _disconnectionFeedbackMode);
    r("_invinciblyTime", _invinciblyTime)("_alreadyDisconnected", _alreadyDisconnected);
    r("_seOfDisconnection", _seOfDisconnection)("_selfRb2ds", _selfRb2ds)("_detectors", _detectors);
    r("_isInsideCamera", _isInsideCamera);
}

void PeltoCharacterFeedbackReactor::Start() {
    for (const auto& d : _detectors)
        if (PeltoCharacterCollisionDetector* detector = d.get())
            MVUtility::AddEventListener(detector->OnEnter(), this,
                                        &PeltoCharacterFeedbackReactor::Event_OnEnterCollision);
    MVUtility::AddEventListener(MVRuntimeEvents::OnExitSlowmotion(), this,
                                &PeltoCharacterFeedbackReactor::Event_OnExitSlowmotion);
}

// The time left of the protection after a knock-off runs down here, in scaled time, whether or not
// a hit is in progress.
void PeltoCharacterFeedbackReactor::Update() {
    if (!_disconnectionTimer.HasFinished()) _disconnectionTimer.Update(engine::Time::deltaTime());
}

void PeltoCharacterFeedbackReactor::Event_OnExitSlowmotion() {
    // With no hit running there is nothing to hand over, and the mark is left unset.
    if (hits.running > 0) hits.released = true;
}

void PeltoCharacterFeedbackReactor::Event_OnEnterCollision(const engine::Collision&,
                                                           PeltoCharacter* character) {
    if (!character) return;
    // When _isInsideCamera is set, contacts outside the main camera's area are dropped before they
    // can touch any shared flag.
    if (_isInsideCamera &&
        !MVGlobalUtility::IsInsideCameraArea(engine::Camera::main(), &character->transform()))
        return;
    Feedback(character);
}

void PeltoCharacterFeedbackReactor::Feedback(FallingObjectBase*, PeltoCharacter* s) {
    // A reactor handles one hit at a time, and contacts during that hit are dropped, not queued.
    // Different reactors can still overlap, which is what the shared counts are for.
    if (_processing) return;
    MainSceneMaster* master = MainSceneMaster::instance();
    MVControllerBase* controller = master ? master->playerController() : nullptr;
    // Boost is read once and handed to the routine, so the whole hit keeps the mode it began with,
    // even if boosting ends before the push a frame later.
    const bool boost = controller && controller->isBoost();
    _feedbackCoroutine =
        StartRoutine(FeedbackRoutine(_feedbackInternal, engine::Ref<PeltoCharacter>(s), boost));
}

void PeltoCharacterFeedbackReactor::Push(const FeedbackParams& p,
                                         const std::vector<engine::Rigidbody*>& bodies, engine::Vector2 u) {
    if (bodies.empty()) return;
    float sign = 1;
    if (!p.randomSignedTorque) sign = engine::Random::value() > 0.5f ? 1.0f : -1.0f;
    // Force and torque are drawn anew for each body, so the parts of one character do not move in
    // step, but the sign is shared by the whole call. With u at (0.6, 0.8) and a drawn force of
    // 10, a body is pushed by (6, 8).
    for (engine::Rigidbody* body : bodies) {
        if (!body) continue;
        const float f = p.force.random();
        body->AddForce(u * f, p.forceMode);
        const float t = p.torque.random();
        body->AddTorque(sign * t, p.forceMode);
    }
}

namespace {

// A null character gives an empty list, which Push() ignores, so callers need no test of their
// own.
std::vector<engine::Rigidbody*> BodiesOf(const PeltoCharacter* c) {
    std::vector<engine::Rigidbody*> bodies;
    if (c) c->IterateRb2ds([&](engine::Rigidbody& b) { bodies.push_back(&b); });
    return bodies;
}

}  // namespace

// All the conditions must hold together: the run allows it, a once-only reactor has not used its
// chance, the character is on the chain, the protection time is over, and the setting for the
// current mode permits it.
bool PeltoCharacterFeedbackReactor::CanDisconnect(PeltoCharacter* s, bool boost) const {
    if (!MVRuntimeData::CanDisconnectCharacters()) return false;
    if (_disconnectionOnlyFirst && _alreadyDisconnected) return false;
    MorvellaManager* manager = MorvellaManager::instance();
    if (!manager || !manager->IsConnected(s)) return false;
    if (!_disconnectionTimer.HasFinished()) return false;
    return boost ? _canDisconnectOnBoost : _canDisconnectOnNormal;
}

engine::Routine PeltoCharacterFeedbackReactor::FeedbackRoutine(float duration,
                                                               const engine::Ref<PeltoCharacter>& sIn,
                                                               bool boost) {
    // The parameter is a reference to a temporary made in Feedback(), and a coroutine does not
    // extend its life. This copy lives in the coroutine's own frame and stays valid across the
    // waits.
    const engine::Ref<PeltoCharacter> s = sIn;
    _processing = true;
    // Take the flags only when they are on; a hit on another character leaves control alone.
    if (hits.running++ == 0) {
        // Only the hit that finds no other running reads the flag. A later one would read the
        // false that the first hit wrote, and the true value would be lost.
        hits.released = false;
        hits.tookAdjust = MVRuntimeData::CanAdjustFallingVelocity();
    }
    MVRuntimeData::set_CanAdjustFallingVelocity(false);
    // The result is kept in a member because EndHit() needs it to know whether this hit holds a
    // share of the control count.
    _tookControl = s.get() && MVRuntimeData::PlayerObject<PeltoCharacter>() == s.get();
    if (_tookControl) {
        if (hits.control++ == 0) hits.tookControl = MVRuntimeData::CanControlPlayer();
        MVRuntimeData::set_CanControlPlayer(false);
    }
    co_await engine::NextFrame();

    // u is the unit direction from the obstacle to the character. A character at (3, 4) from the
    // origin gives (0.6, 0.8), and the obstacle's own bodies get the opposite, (-0.6, -0.8). If
    // the character has gone during the wait, u stays zero.
    engine::Vector2 u{};
    if (PeltoCharacter* c = s.get()) {
        const engine::Vector3 d3 = c->transform().position() - transform().position();
        const engine::Vector2 d{d3.x, d3.y};
        const float length = d.magnitude();
        // A character right on the obstacle's origin is pushed nowhere.
        if (length > 1e-6f) u = d / length;
    }

    std::vector<engine::Rigidbody*> self;
    for (const auto& b : _selfRb2ds)
        if (engine::Rigidbody* body = b.get()) self.push_back(body);
    Push(boost ? _selfFeedbackOnBoost : _selfFeedbackOnNormal, self, -u);

    if (CanDisconnect(s.get(), boost)) {
        // The chance is marked as used and the protection started before the chain is asked to let
        // go, so they count even when it returns nobody. With _invinciblyTime at 2, the next
        // knock-off by this reactor must wait 2 seconds.
        _alreadyDisconnected = true;
        _disconnectionTimer.set_time(_invinciblyTime);
        MorvellaManager* manager = MorvellaManager::instance();
        // The chain chooses who leaves, so the character pushed and destroyed is the one it
        // returns, which need not be the one that was hit.
        if (PeltoCharacter* off = manager ? manager->RemoveUnderside() : nullptr) {
            Push(_oppositeFeedbackOnDisconnection, BodiesOf(off), u);
            MVGlobalUtility::Destroy(off->sceneObject(), 3);
        }
    } else {
        Push(_oppositeFeedbackOnNormal, BodiesOf(s.get()), u);
    }

    if (_disableAllCollidersOnCollision && boost)
        if (FallingObjectBase* falling = _fallingObject.get()) falling->SetAllCollidersEnable(false);

    // This wait follows game time, so slow motion lengthens it. _processing stays set throughout,
    // which keeps new contacts out.
    co_await engine::WaitForSeconds(duration);
    EndHit();
}

void PeltoCharacterFeedbackReactor::EndHit() {
    // The routine's end, OnDisable() and OnDestroy() can all arrive here, and this test lets only
    // the first of them lower the counts.
    if (!_processing) return;
    _processing = false;
    if (_tookControl) {
        _tookControl = false;
        // Suppose two reactors hit the player while control is on. The first notes true and turns
        // it off, and the second only raises the count to 2. The first to end lowers it to 1 and
        // restores nothing, and the second reaches 0 and turns control back on. A flag that was
        // already off, or one released by the end of slow motion, is left alone.
        if (--hits.control == 0 && hits.tookControl && !hits.released)
            MVRuntimeData::set_CanControlPlayer(true);
    }
    if (--hits.running == 0) {
        if (hits.tookAdjust && !hits.released) MVRuntimeData::set_CanAdjustFallingVelocity(true);
        hits.tookAdjust = hits.tookControl = hits.released = false;
        hits.control = 0;
    }
}

void PeltoCharacterFeedbackReactor::OnDisable() {
    if (!_processing) return;
    // A stopped routine never reaches its own EndHit(), so the call below must stand in for it.
    // Otherwise the counts would stay raised and the flags would remain off.
    StopRoutine(_feedbackCoroutine);
    EndHit();
}

void PeltoCharacterFeedbackReactor::OnDestroy() {
    EndHit();
}

}  // namespace morvella
