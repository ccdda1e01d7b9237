/*
 * Keeps the chain's membership, its head and the head-first order, and moves the bodies by them. A
 * newcomer passes through AddPeltoCharacter, which gives it a speed, and then
 * OnConnectPeltoPoints, which refreshes the ends. Joins, cuts, head removal and head changes all
 * finish in OnStateChanged, which walks the connections again, hands out mass and drag and passes
 * the order to the line-up. Update picks the lowest end as head, and FixedUpdate turns the order
 * into forces. The lists hold references whose character may be gone, so loops test them before
 * use.
 */
#include "chain/MorvellaManager.h"

#include <algorithm>
#include <cmath>

#include "chain/MVWorldSettings.h"
#include "chain/PeltoCharacter.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

using State = PeltoCharacter::State;
using engine::Vector2;

/// A zero vector stays zero.
Vector2 Normalised(Vector2 v) {
    // The threshold avoids dividing by a length near zero, so two coinciding characters give no
    // direction rather than a huge one. (3, 4) has length 5 and gives (0.6, 0.8).
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 1e-5f ? Vector2{v.x / length, v.y / length} : Vector2{0, 0};
}

float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

Vector2 PositionOf(const PeltoCharacter& c) {
    const engine::Vector3 p = c.transform().position();
    return {p.x, p.y};
}

// PeltoCharacter looks up myRb2d in its Start; until that is set, rb2d() stands in. The result can
// still be null, so callers test it.
engine::Rigidbody* MainBody(const PeltoCharacter& c) {
    if (engine::Rigidbody* body = c.myRb2d()) return body;
    return c.rb2d();
}

}  // namespace

// ---- the line-up -------------------------------------------------------------------------

void MorvellaManager::PositionAdjuster::Data::Reflect(engine::Reflector& r) {
    r("character", character)("direction", direction)("targetPosition", targetPosition)("force", force);
}

// With an unchanged length only the character is replaced: each slot keeps the direction, target
// and force of its former occupant until the next step overwrites them. A changed length zeroes
// them all.
void MorvellaManager::PositionAdjuster::SetCharacters(const std::vector<engine::Ref<PeltoCharacter>>& order) {
    if (_datas.size() != order.size()) {
        _datas.assign(order.size(), Data{});
        _samples.assign(order.size(), Sample{});
    }
    for (size_t k = 0; k < order.size(); ++k) _datas[k].character = order[k];
}

void MorvellaManager::PositionAdjuster::Apply(float dt) {
    switch (_usingVersion) {
        case Version::v1:
            Apply_V1(dt);
            break;
        case Version::v2:
            Apply_V2(dt);
            break;
        case Version::v3:
            Apply_V3(dt);
            break;
    }
}

// A character that is gone leaves its last position and velocity in the sample, so the versions
// check for life before they apply a force. A live one without a body counts as standing still.
// The result is false when any character is gone.
bool MorvellaManager::PositionAdjuster::Gather(float) {
    if (_samples.size() != _datas.size()) _samples.assign(_datas.size(), Sample{});
    bool all = true;
    for (size_t k = 0; k < _datas.size(); ++k) {
        Sample& s = _samples[k];
        const PeltoCharacter* c = _datas[k].character.get();
        s.body = c ? MainBody(*c) : nullptr;
        if (!c) {
            all = false;
            continue;
        }
        s.position = PositionOf(*c);
        s.velocity = s.body ? s.body->velocity() : Vector2{};
    }
    return all;
}

void MorvellaManager::PositionAdjuster::ApplyForce(Data& data, Vector2 force) {
    if (engine::Rigidbody* body = data.character ? MainBody(*data.character) : nullptr)
        body->AddForce(force, _forceMode);
}

// Aims from measured positions: each target lies on the line through the two characters ahead.
// With those at (0, 0) and (0, 4), both at rest, and a spacing of 4, the target is (0, 8).
void MorvellaManager::PositionAdjuster::Apply_V1(float dt) {
    const size_t n = _datas.size();
    if (n < 2) return;
    Gather(dt);
    auto alive = [&](size_t k) { return static_cast<bool>(_datas[k].character); };
    // The character next to the head has only one neighbour ahead, too few for a line, so its
    // direction is fixed.
    _datas[1].direction = _up;
    // If either neighbour ahead is gone, the direction of the last step stands.
    for (size_t k = 2; k < n; ++k)
        if (alive(k - 1) && alive(k - 2))
            _datas[k].direction = Normalised(_samples[k - 1].position - _samples[k - 2].position);
    for (size_t k = 1; k < n; ++k) {
        if (!alive(k) || !alive(k - 1)) continue;
        Data& d = _datas[k];
        d.targetPosition = _samples[k - 1].position + _samples[k - 1].velocity * dt + d.direction * _distance;
        // The force grows with the gap that would remain after the character coasts for dt. Target
        // y 8, position 7, velocity 10 and dt 0.02 leave 8 - 7 - 0.2 = 0.8, times the coefficient.
        d.force = (d.targetPosition - _samples[k].position - _samples[k].velocity * dt) * _forceCoef;
        // Weights the pull by its direction: 0 straight along _up, 0.5 sideways, 1 straight
        // against it. Characters are thus pulled down fully but never pushed straight up.
        const float w = 0.5f - 0.5f * Dot(Normalised(d.force), _up);
        // The coefficient scales both axes. The record keeps this value, while the body receives
        // it times w.
        d.force = d.force * _verticalVelocityCoef;
        ApplyForce(d, d.force * w);
    }
}

// Builds each target on the target ahead, not on the measured position ahead, so one displaced
// character does not shift the targets of those behind it directly. Everything hangs from the
// head, so without a live head no force is applied.
void MorvellaManager::PositionAdjuster::Apply_V2(float dt) {
    const size_t n = _datas.size();
    if (n < 2) return;
    Gather(dt);
    auto alive = [&](size_t k) { return static_cast<bool>(_datas[k].character); };
    if (!alive(0)) return;
    // Added once per link, so it accumulates along the chain: record 1 carries it once and record
    // 3 three times, which bends the line in the direction of gravity.
    const Vector2 sag = engine::Physics::gravity() * (dt * _targetPositionCoef);
    _datas[1].direction = _up;
    _datas[1].targetPosition = _samples[0].position + _up * _distance + sag;
    for (size_t k = 2; k < n; ++k) {
        Data& d = _datas[k];
        // The direction runs from the target ahead to where the character is now, so the chain
        // keeps its present bend and only the spacing is corrected. A missing character keeps its
        // old direction, which still carries the line on to those behind it.
        if (alive(k)) d.direction = Normalised(_samples[k].position - _datas[k - 1].targetPosition);
        d.targetPosition = _datas[k - 1].targetPosition + d.direction * _distance + sag;
    }
    for (size_t k = 1; k < n; ++k) {
        if (!alive(k)) continue;
        Data& d = _datas[k];
        d.force = (d.targetPosition - _samples[k].position - _samples[k].velocity * dt) * _forceCoef;
        const float w = 0.5f - 0.5f * Dot(Normalised(d.force), _up);
        d.force = d.force * _verticalVelocityCoef;
        ApplyForce(d, d.force * w);
    }
}

// Chains targets as V2 does, but looks further ahead, can lift the tail and applies the force
// without the directional weight, so upward pushes count in full.
void MorvellaManager::PositionAdjuster::Apply_V3(float dt) {
    const size_t n = _datas.size();
    if (n < 2) return;
    // Prediction and sag use at least 0.1 s: a physics step of 0.02 s is treated as 0.1 s, which
    // damps a moving character five times as strongly as dt would.
    const float step = std::max(dt, 0.1f);
    Gather(dt);
    auto alive = [&](size_t k) { return static_cast<bool>(_datas[k].character); };
    const bool head = alive(0);
    const Vector2 sag = engine::Physics::gravity() * (step * _targetPositionCoef);
    if (head) {
        _datas[1].direction = _up;
        _datas[1].targetPosition = _samples[0].position + _up * _distance + sag;
    }
    for (size_t k = 2; k < n; ++k) {
        // A missing character's record is left alone, and the next one builds on the target last
        // stored there.
        if (!alive(k)) continue;
        Data& d = _datas[k];
        d.direction = Normalised(_samples[k].position - _datas[k - 1].targetPosition);
        d.targetPosition = _datas[k - 1].targetPosition + d.direction * _distance + sag;
    }
    // Must follow the target loop, which would overwrite the raised tail, and precede the force
    // loop, which reads it.
    if (MVRuntimeData::CanAdjustTailCharacter() && head && alive(n - 1)) {
        const float h = _samples[n - 1].position.y - _samples[0].position.y;
        // The tail should stand at least half the chain's full length above the head. Five
        // characters at spacing 4 give 4 * 4 * 0.5 = 8; a tail only 5 above the head has its
        // target raised by 3.
        const float length = _distance * static_cast<float>(n - 1) * 0.5f;
        if (h < length) _datas[n - 1].targetPosition.y += length - h;
    }
    // Forces are worked out anew only while the head lives, since the targets start from it.
    if (head)
        for (size_t k = 1; k < n; ++k) {
            Data& d = _datas[k];
            d.force = (d.targetPosition - _samples[k].position - _samples[k].velocity * step) * _forceCoef;
        }
    for (size_t k = 1; k < n; ++k) {
        if (!alive(k)) continue;
        Data& d = _datas[k];
        // Without a head the stored force is scaled again on each step, so with a coefficient of
        // 0.8 a force of 10 goes on as 8, then 6.4.
        d.force = d.force * _verticalVelocityCoef;
        ApplyForce(d, d.force);
    }
}

// Turning (1, 0) by half of pi gives (0, 1), up to rounding.
Vector2 MorvellaManager::PositionAdjuster::rotateVector(Vector2 a, float radian) {
    const float c = std::cos(radian), s = std::sin(radian);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}

void MorvellaManager::PositionAdjuster::Reflect(engine::Reflector& r) {
    r("usingVersion", _usingVersion)("forceCoef", _forceCoef)("distance", _distance)("forceMode", _forceMode);
    r("targetPositionCoef", _targetPositionCoef)("verticalVelocityCoef", _verticalVelocityCoef);
    r("connection2TailAdjustment", _connection2TailAdjustment)("_defaultCharacterColor",
                                                               _defaultCharacterColor);
    r("up", _up);
}

// ---- the manager -------------------------------------------------------------------------

int MorvellaManager::GetCharacterIndexInOrdered(const PeltoCharacter* sc) const {
    // A null argument must be turned away first, or it would match an entry whose character is
    // gone.
    if (!sc) return -1;
    for (size_t i = 0; i < _sortedCharacters.size(); ++i)
        if (_sortedCharacters[i].get() == sc) return static_cast<int>(i);
    return -1;
}

bool MorvellaManager::IsConnected(const PeltoCharacter* sc) const {
    if (!sc) return false;
    for (const auto& c : _characters)
        if (c.get() == sc) return true;
    return false;
}

bool MorvellaManager::IsConnected(const engine::SceneObject* object) const {
    if (!object) return false;
    for (const auto& c : _characters)
        if (const PeltoCharacter* character = c.get(); character && character->sceneObject() == object)
            return true;
    return false;
}

// Records the newcomer and publishes the count before raising the event, so listeners read a count
// that includes it. Ends and order are still the old ones here; OnConnectPeltoPoints brings them
// up to date. Null or an already joined character changes nothing.
void MorvellaManager::AddPeltoCharacter(PeltoCharacter* sc) {
    if (!sc || IsConnected(sc)) return;
    _characters.emplace_back(sc);
    const int count = static_cast<int>(_characters.size());
    MVRuntimeData::set_ConnectionCount(count);
    MVRuntimeEvents::OnConnectCharacter().Invoke(sc);

    PeltoCharacter* head = _underside.get();
    if (!head) return;  // the first character: no starting speed
    engine::Rigidbody* body = MainBody(*sc);
    // A newcomer at an end starts 10 percent faster than the target fall speed for the new length:
    // if the curve gives 10 for this count, its bodies start at -11. Without settings its velocity
    // is left as it was.
    if (sc->state() == State::SingleConnection) {
        if (!_worldSettings) return;
        if (body) body->set_velocity({0, 0});
        const float speed =
            -1.1f * _worldSettings->connection2TargetVelocityCurve().Map(static_cast<float>(count));
        sc->IterateRb2ds([speed](engine::Rigidbody& b) { b.set_velocity({0, speed}); });
    } else if (body) {
        // Cleared first so that the impulse alone sets the new motion. An impulse is divided by
        // mass: with a coefficient of 1, a body of mass 1 takes on the head's velocity and one of
        // mass 2 half of it.
        body->set_velocity({0, 0});
        const engine::Rigidbody* headBody = MainBody(*head);
        const Vector2 v = headBody ? headBody->velocity() : Vector2{};
        body->AddForce(v * _addForceCoefToMiddle, engine::ForceMode::Impulse);
    }
}

// Call after AddPeltoCharacter, since the list size decides the branch. A lone character becomes
// the head whatever its state; with more, the head stays until ChooseUnderside compares the ends.
void MorvellaManager::OnConnectPeltoPoints() {
    if (_characters.size() == 1)
        _underside = _characters.front();
    else
        RebuildEnds();
    OnStateChanged();
}

// Ends are found by state alone, so a character's state has to be set before this runs.
void MorvellaManager::RebuildEnds() {
    _ends.clear();
    for (const auto& c : _characters)
        if (c && c->state() == State::SingleConnection) _ends.push_back(c);
}

// Follows connections from the head, at each character taking the first neighbour it did not come
// from. A second branch is therefore not followed. Without a head the order is left empty.
void MorvellaManager::WalkFromHead() {
    _sortedCharacters.clear();
    PeltoCharacter* head = _underside.get();
    _hasOrder = head != nullptr;
    if (!head) return;
    _sortedCharacters.emplace_back(head);
    const PeltoCharacter* previous = head;
    PeltoCharacter* current = head;
    // A path visits each character once; the bound only guards against a damaged ring.
    const size_t bound = _characters.size() + 1;
    // Reaching the head again closes a ring and ends the walk. A loop that misses the head is
    // ended by the bound: with 3 characters, at 5 entries.
    while (_sortedCharacters.size() <= bound) {
        PeltoCharacter* next = current->FirstConnectedPeltoCharacterOtherThan(previous);
        if (!next || next == head) break;
        _sortedCharacters.emplace_back(next);
        previous = current;
        current = next;
    }
}

// The walk comes first because the line-up takes its records from the fresh order. Without a head,
// masses, records and the published player object stay as they were, but listeners are still told.
void MorvellaManager::OnStateChanged() {
    WalkFromHead();
    PeltoCharacter* head = _underside.get();
    if (head) {
        if (_useMassAdjustment)
            for (const auto& c : _characters)
                if (PeltoCharacter* character = c.get())
                    character->SetMass(character == head ? _headMass : _otherMass);
        if (_useDragAdjustment)
            for (const auto& c : _characters)
                if (PeltoCharacter* character = c.get())
                    character->SetDrag(character == head ? _headDrag : _otherDrag);
        _positionAdjuster.SetCharacters(_sortedCharacters);
        MVRuntimeData::set_PlayerObject(head);
    }
    _onStateChanged.Invoke();
}

// The neighbour behind the head takes over. All the checks come before the first change, so a null
// result means the chain is untouched.
PeltoCharacter* MorvellaManager::RemoveUnderside() {
    if (_characters.size() < 2 || _sortedCharacters.size() < 2) return nullptr;
    // Read before the order is shortened, while index 1 still means the character behind the head.
    PeltoCharacter* next = _sortedCharacters[1].get();
    PeltoCharacter* head = _underside.get();
    if (!head) return nullptr;
    head->Disconnect();
    std::erase_if(_characters, [head](const engine::Ref<PeltoCharacter>& c) { return c.get() == head; });
    _sortedCharacters.erase(_sortedCharacters.begin());
    head->RemovePeltoPoints();
    engine::Destroy(head);
    head->SetColor(head->defaultColor());
    _underside.Reset(next);
    // The new head has lost a neighbour and is now an end; RebuildEnds finds it only if the state
    // is set first.
    if (next) next->SetState(State::SingleConnection);
    RebuildEnds();
    OnStateChanged();
    // Lowered after OnStateChanged, so its listeners still read the former count.
    MVRuntimeData::set_ConnectionCount(MVRuntimeData::ConnectionCount() - 1);
    return head;
}

// The head cannot be cut this way; RemoveUnderside does that. A character missing from the order
// is ignored.
void MorvellaManager::Disconnect(PeltoCharacter* sc) {
    if (!sc || sc == _underside.get()) return;
    int a = -1;
    for (size_t i = 0; i < _sortedCharacters.size(); ++i)
        if (_sortedCharacters[i].get() == sc) a = static_cast<int>(i);
    if (a < 0) return;
    // Runs from the tail forward so that erasing does not shift the indices still to come. In an
    // order of H, A, B, C, cutting at A (a = 1) removes indices 3, 2 and 1.
    for (int i = static_cast<int>(_sortedCharacters.size()) - 1; i >= a; --i) {
        PeltoCharacter* cut = _sortedCharacters[i].get();
        if (cut) {
            cut->SetState(State::Disconnected);
            std::erase_if(_characters,
                          [cut](const engine::Ref<PeltoCharacter>& c) { return c.get() == cut; });
        }
        _sortedCharacters.erase(_sortedCharacters.begin() + i);
    }
    // The character just ahead of the cut becomes an end, in the example H, and must be marked
    // before the ends are rebuilt.
    if (a >= 1)
        if (PeltoCharacter* last = _sortedCharacters[a - 1].get()) last->SetState(State::SingleConnection);
    RebuildEnds();
    OnStateChanged();
}

void MorvellaManager::SetPositionAdjusterParams(float distanceBetweenEachCharacters) {
    _positionAdjuster.set_distance(distanceBetweenEachCharacters);
}

void MorvellaManager::AdjustVelocity() {
    PeltoCharacter* head = _underside.get();
    if (!head || !MVRuntimeData::CanAdjustFallingVelocity() || !_worldSettings) return;
    engine::Rigidbody* body = head->rb2d();
    if (!body) return;
    const float target = _worldSettings->connection2TargetVelocityCurve().Map(
        static_cast<float>(MVRuntimeData::ConnectionCount()));
    // The impulse is the gap between wanted and present velocity: for a target of 10 and a fall of
    // 8 it is -10 + 8 = -2. A body of mass 1 lands on the target at once; a heavier one closes
    // only part of the gap.
    body->AddForce({0, -target - body->velocity().y}, engine::ForceMode::Impulse);
}

float MorvellaManager::GetAvgX() const {
    float sum = 0;
    int count = 0;
    for (const auto& c : _characters)
        if (const PeltoCharacter* character = c.get()) {
            sum += character->transform().position().x;
            ++count;
        }
    return count ? sum / static_cast<float>(count) : 0;
}

void MorvellaManager::SetCharacterColors(engine::Color color) {
    for (const auto& c : _characters)
        if (PeltoCharacter* character = c.get()) character->SetColor(color);
}

void MorvellaManager::SwitchToHighPerformance() {
    for (const auto& c : _characters)
        if (PeltoCharacter* character = c.get()) character->SwitchHighPerformance();
}

void MorvellaManager::SwitchToFastPerformance() {
    for (const auto& c : _characters)
        if (PeltoCharacter* character = c.get()) character->SwitchFastPerformance();
}

void MorvellaManager::ChooseUnderside() {
    if (!MVRuntimeData::CanChangeUnderside() || _characters.empty() || _ends.empty()) return;
    PeltoCharacter* candidate = nullptr;
    float lowest = 0;
    for (const auto& e : _ends) {
        PeltoCharacter* end = e.get();
        if (!end) continue;
        const float y = end->transform().position().y;
        // Strictly lower, so of two ends at equal height the earlier in the list is chosen.
        if (!candidate || y < lowest) {
            candidate = end;
            lowest = y;
        }
    }
    // An unchanged head stops here, which spares the rebuild and its event on ordinary frames.
    if (!candidate || candidate == _underside.get()) return;
    _underside.Reset(candidate);
    OnStateChanged();
}

void MorvellaManager::Reflect(engine::Reflector& r) {
    r("useMassAdjustment", _useMassAdjustment)("headMass", _headMass)("otherMass", _otherMass);
    r("useDragAdjustment", _useDragAdjustment)("headDrag", _headDrag)("otherDrag", _otherDrag);
    r("addForceCoefToMiddle", _addForceCoefToMiddle)("addForceCoefToHead", _addForceCoefToHead);
    r("drawUnderside", _drawUnderside)("drawMass", _drawMass)("drawingMassCoef", _drawingMassCoef);
    r("drawingMassColor", _drawingMassColor)("drawDrag", _drawDrag)("drawingDragCoef", _drawingDragCoef);
    r("drawingDragColor", _drawingDragColor)("drawVelocity", _drawVelocity)("drawingVelocityColor",
                                                                            _drawingVelocityColor);
    r("drawCharacterLine", _drawCharacterLine)("drawingCharacterLineColor", _drawingCharacterLineColor);
    r("drawCharacterState", _drawCharacterState);
    r("usePositionAdjustment", _usePositionAdjustment)("positionAdjuster", _positionAdjuster);
}

// Empties the lists, so a character handed in earlier would be lost; PeltoCharacter hands itself
// in from its Start, not its Awake.
void MorvellaManager::Awake() {
    Singleton::Awake();
    _characters.clear();
    _ends.clear();
    _sortedCharacters.clear();
    _hasOrder = false;
    _underside.Reset();
    _positionAdjuster.set_sbm(this);
}

void MorvellaManager::Start() {
    // Settings handed in before the first frame stand when the scene offers none.
    if (auto settings = MVWorldSettings::Current()) _worldSettings = std::move(settings);
}

void MorvellaManager::Update() {
    ChooseUnderside();
}

void MorvellaManager::FixedUpdate() {
    if (!MVRuntimeData::CanAdjustPosition() || _characters.empty() || !_usePositionAdjustment) return;
    _positionAdjuster.Apply(engine::Time::fixedDeltaTime());
}

MV_REGISTER_COMPONENT(MorvellaManager);

}  // namespace morvella
