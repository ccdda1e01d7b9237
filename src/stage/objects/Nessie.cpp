/*
 * Turns character contacts into a one-way run of damage steps. Start() wires the detectors, and a
 * damage contact goes through Event_OnDamage() and Damage() to one DamageLevel, whose
 * BreakablePart pieces come loose. _damageLevel is the shared state: it is the index of the next
 * set to break and, once it equals the number of sets, it shuts out further damage. LocateCargo()
 * fills _cargoJoints and ReleaseCargo() undoes those same joints on the last step, while
 * Collapse() waits on its own as a routine before the final parts fall.
 */
#include "stage/objects/Nessie.h"

#include "audio/BaseSEPlayer.h"
#include "core/helpers/MVGlobalUtility.h"
#include "core/helpers/MVUtility.h"
#include "core/visibles/InvisibleTimer.h"
#include "core/visibles/VisibleObserver.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/levels/BaseLevelAssetsProvider.h"
#include "stage/levels/BaseLevelCore.h"
#include "stage/scoring/BaseScoreStore.h"
#include "stage/touch/ObjectTouch.h"

namespace morvella::Levels {

MV_REGISTER_COMPONENT(BreakablePart);
MV_REGISTER_COMPONENT(Nessie);

void BreakablePart::Reflect(engine::Reflector& r) {
    r("_rb2d", _rb2d)("_forceAngle", _forceAngle)("_forceScale", _forceScale)("_forceMode", _forceMode);
    r("_torqueRange", _torqueRange)("_torqueMode", _torqueMode)("_colliders", _colliders);
    r("_invisibleTimer", _invisibleTimer);
}

// Parts begin frozen so that physics leaves them where the creature's body carries them. The timer
// stays off as well, so it does not run on a part that is still attached.
void BreakablePart::Start() {
    if (engine::Rigidbody* body = _rb2d.get()) {
        body->set_bodyType(engine::RigidbodyType::Kinematic);
        body->set_simulated(false);
    }
    if (InvisibleTimer* timer = _invisibleTimer.get()) timer->set_enabled(false);
}

// The part's own turn is added to the angle before it becomes a direction, so the push turns with
// the part. With angle 90, rotation 30 and scale 2, the result is the direction for 120 degrees,
// times 2.
engine::Vector2 BreakablePart::CalcVector(float angle, float scale, float rotation) {
    return MVGlobalUtility::Deg2Dir(angle + rotation) * scale;
}

void BreakablePart::Break() {
    engine::Rigidbody* body = _rb2d.get();
    if (body) {
        // The body must be dynamic and simulated before the force and torque below, since a
        // kinematic body does not respond to them.
        body->set_bodyType(engine::RigidbodyType::Dynamic);
        body->set_simulated(true);
    }
    // The part leaves its parent but keeps its place in the world, so the creature's later
    // movement no longer drags it along.
    transform().SetParent(nullptr, true);
    if (body) {
        body->AddForce(CalcVector(_forceAngle, _forceScale, transform().rotation()), _forceMode);
        // The size comes from the range and the sign from a separate draw. With the default range
        // of 5 to 10, a part gets a torque from 5 to 10 or from -10 to -5, and never one near
        // zero.
        const float torque = _torqueRange.random();
        body->AddTorque(torque * static_cast<float>(MVGlobalUtility::RandomOneOrMinusOne()), _torqueMode);
    }
    // Trigger colliders block nothing, so the loose piece drops through other objects instead of
    // resting on them or knocking them about.
    for (const auto& c : _colliders)
        if (engine::Collider* collider = c.get()) collider->set_isTrigger(true);
    if (InvisibleTimer* timer = _invisibleTimer.get()) timer->set_enabled(true);
}

void DamageLevel::Break() {
    for (const auto& p : parts)
        if (BreakablePart* part = p.get()) part->Break();
}

// The result has one slot for each requested character, and a slot stays empty when no prefab can
// be found for it. With num 3 and one failed lookup, the list holds two joints and one empty
// reference, so users of the list must test each entry. A num of zero or less, or no connector,
// gives an empty list.
std::vector<engine::Ref<engine::Joint>> CargoObject::Instantiate(engine::Rigidbody* connector) const {
    std::vector<engine::Ref<engine::Joint>> joints;
    if (num <= 0 || !connector) return joints;
    joints.resize(static_cast<std::size_t>(num));
    for (int i = 0; i < num; ++i) {
        BaseLevelCore* core = BaseLevelCore::instance();
        BaseLevelAssetsProvider* provider = core ? core->GetAssetsProvider() : nullptr;
        auto table = provider ? provider->GetReplacementSettingsTable() : nullptr;
        // The table is asked again on each pass, so the characters of one cargo entry can differ.
        auto settings = table ? table->GetReplacementSettingsAtRandom(static_cast<int>(type)) : nullptr;
        auto prefab = settings ? settings->GetPrefab() : nullptr;
        if (!prefab) continue;
        engine::SceneObject* made = engine::Instantiate(prefab, connector->transform().position(), 0);
        // The joint is a component of the connector's object and the new character is its
        // connected body. ReleaseCargo() relies on this to find the character through
        // connectedBody().
        auto* joint = connector->sceneObject()->AddComponent<engine::FixedJoint>();
        joint->set_autoConfigureConnectedAnchor(false);
        joint->set_connectedAnchor({0, 0});
        joint->set_connectedBody(made->GetComponent<engine::Rigidbody>());
        joints[static_cast<std::size_t>(i)] = engine::Ref<engine::Joint>(joint);
    }
    return joints;
}

void Nessie::Reflect(engine::Reflector& r) {
    r("_collisionDetectors", _collisionDetectors)("_negativeCollisionDetectors", _negativeCollisionDetectors);
    r("_bodyTouchDetector", _bodyTouchDetector)("_bodyVisibleObserver", _bodyVisibleObserver);
    // _damageLevel is among the fields that data can set, so a creature may begin part-way through
    // its sets. Damage() tests the range before it uses the value as an index.
    r("_damageLevel", _damageLevel)("_damageLevels", _damageLevels)("_timeToCollapse", _timeToCollapse);
    r("_brokenPartsOnCollapse", _brokenPartsOnCollapse)("_damageLevelToLocate", _damageLevelToLocate);
    r("_cargoObjects", _cargoObjects)("_connectorBody", _connectorBody);
    r("_disconnectionForcePoint", _disconnectionForcePoint)("_disconnectionForceScale",
                                                            _disconnectionForceScale);
    r("_disconnectionForceMode", _disconnectionForceMode)("_animator", _animator);
    r("_damageAnimTrigger", _damageAnimTrigger)("_brokenAnimTrigger", _brokenAnimTrigger);
    r("_roarSeKey", _roarSeKey)("_impactSeKey", _impactSeKey)("_painSeKey", _painSeKey);
    r("_damagedScoreKey", _damagedScoreKey)("_brokenScoreKey", _brokenScoreKey);
    r("_negativeImpactScoreKey", _negativeImpactScoreKey)("_leftMessage", _leftMessage);
    r("_leavingDistance", _leavingDistance);
}

void Nessie::Start() {
    for (const auto& d : _collisionDetectors)
        if (PeltoCharacterCollisionDetector* detector = d.get())
            MVUtility::AddEventListener(detector->OnEnter(), this, &Nessie::Event_OnDamage);
    // The subscriptions capture this, so AddTo(this) ties them to the component's life. Without it
    // a late touch or visibility change could call into a destroyed object.
    if (ObjectTouchDetector* touch = _bodyTouchDetector.get())
        touch->touch().Subscribe([this](engine::Unit) { PlayFollowing(_painSeKey); }).AddTo(this);
    if (VisibleObserver* visible = _bodyVisibleObserver.get())
        visible->GetBecameVisibleObservable()
            .Subscribe([this](engine::SceneObject*) { PlayFollowing(_roarSeKey); })
            .AddTo(this);
    for (const auto& d : _negativeCollisionDetectors)
        if (PeltoCharacterCollisionDetector* detector = d.get())
            MVUtility::AddEventListener(detector->OnEnter(), this, &Nessie::Event_OnNegative);
}

void Nessie::PlayFollowing(const CommonSoundKey& key) {
    if (BaseSEPlayer* player = BaseSEPlayer::instance()) player->PlayCommonSE(key, &transform());
}

void Nessie::AddScore(const std::string& key) {
    if (BaseScoreStore* store = BaseScoreStore::instance()) store->AddScore(key);
}

// The impact sound does not depend on the result of Damage(), so contacts go on sounding after the
// last set has broken.
void Nessie::Event_OnDamage(const engine::Collision&, PeltoCharacter*) {
    Damage();
    PlayFollowing(_impactSeKey);
}

void Nessie::Event_OnNegative(const engine::Collision&, PeltoCharacter*) {
    AddScore(_negativeImpactScoreKey);
}

void Nessie::Damage() {
    const int count = static_cast<int>(_damageLevels.size());
    // With three sets, the contacts at levels 0, 1 and 2 each break one, and the third raises the
    // level to 3. A fourth contact then returns here, so the collapse and its score come once.
    // With no sets at all, the first contact already returns.
    if (_damageLevel < 0 || _damageLevel >= count) return;
    _damageLevels[static_cast<std::size_t>(_damageLevel)].Break();
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger(_damageAnimTrigger);
    // The comparison uses the level just broken, before the increment, so a value of 1 brings the
    // cargo in on the second contact. If it names the last level, the cargo is made and thrown off
    // within the same call.
    if (_damageLevel == _damageLevelToLocate) LocateCargo();
    ++_damageLevel;
    if (_damageLevel == count) {
        _collapseCoroutine = StartRoutine(Collapse());
        AddScore(_brokenScoreKey);
        ReleaseCargo();
    }
}

void Nessie::LocateCargo() {
    for (const CargoObject& cargo : _cargoObjects)
        for (auto& joint : cargo.Instantiate(_connectorBody.get())) _cargoJoints.push_back(joint);
}

void Nessie::ReleaseCargo() {
    // Empty slots pass through harmlessly, and each entry is reset once handled, so the list keeps
    // its length but no longer refers to a joint.
    for (auto& entry : _cargoJoints) {
        engine::Joint* joint = entry.get();
        // The body is read before the joint is destroyed, because the joint is the only way to it
        // from here.
        engine::Rigidbody* body = joint ? joint->connectedBody() : nullptr;
        // Gone at once, so no later step of this frame holds the body back.
        if (joint) engine::DestroyImmediate(joint);
        entry.Reset();
        if (!body) continue;
        // The push points from the force point to the body, or from the world origin when no point
        // is set. A body at (3, 4) with the point at (0, 0) has length 5, so a scale of 10 gives a
        // push of (6, 8). Distance does not alter the strength, and a body right on the point gets
        // no push, which avoids a division by zero.
        engine::Vector2 d = body->position();
        if (engine::Transform* point = _disconnectionForcePoint.get()) {
            const engine::Vector3 p = point->position();
            d = d - engine::Vector2{p.x, p.y};
        }
        const float length = d.magnitude();
        if (length > 1e-6f) body->AddForce(d / length * _disconnectionForceScale, _disconnectionForceMode);
    }
}

// The wait uses real time, so slow motion does not delay the collapse.
engine::Routine Nessie::Collapse() {
    co_await engine::WaitForSecondsRealtime(_timeToCollapse);
    // The animator stops before the parts break, so that it no longer poses pieces which physics
    // should now move.
    if (engine::Animator* animator = _animator.get()) animator->set_enabled(false);
    _brokenPartsOnCollapse.Break();
    _collapseCoroutine = {};
}

// Damage() itself adds only the score for the final break. The score for a single damage comes
// through this method, which is registered below for callers outside the class.
void Nessie::ThrowDamagedScore() {
    AddScore(_damagedScoreKey);
}

void Nessie::ProcessMessage(const std::string& message) {
    if (message == _leftMessage) LeaveFromLevel();
}

void Nessie::LeaveFromLevel() {
    _leavingCoroutine = StartRoutine(Leaving());
}

engine::Routine Nessie::Leaving() {
    co_await engine::NextFrame();
    _leavingCoroutine = {};
}

MV_REGISTER_METHOD(Nessie, ThrowDamagedScore);
MV_REGISTER_METHOD(Nessie, LeaveFromLevel);

}  // namespace morvella::Levels
