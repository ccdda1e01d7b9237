/*
 * Gives one character of the chain its operations on the parts it is made of: bodies, connection
 * points, ornaments and sprites. The part lists are authored or, where left empty, gathered from
 * the children after loading; Awake then tells the points their owner. Start looks up the main
 * body and lets a character in the Master state join the manager by itself. From then on the
 * manager walks the chain through the points and sets mass, drag and colour here. Parts may be
 * destroyed while still listed, so loops over these lists skip dead references.
 */
#include "chain/PeltoCharacter.h"

#include <limits>

#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacterOrnament.h"
#include "chain/PeltoPoint.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

float SquaredDistance(engine::Vector3 a, engine::Vector3 b) {
    const engine::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Compares squared distances, which rank the same as true ones and need no root. Dead points and
// those turned down by accept are passed over; null means none was left.
template <class Accept>
PeltoPoint* Nearest(const std::vector<engine::Ref<PeltoPoint>>& points, engine::Vector3 at, Accept accept) {
    PeltoPoint* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& ref : points) {
        PeltoPoint* point = ref.get();
        if (!point || !accept(*point)) continue;
        const float d = SquaredDistance(point->transform().position(), at);
        if (d < bestDistance) {  // strictly nearer: the first wins a tie
            best = point;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

// The bodies do not share the value: each one visited gets the whole mass, so 2 on five bodies
// makes 10 in all.
void PeltoCharacter::SetMass(float kilograms) {
    IterateRb2ds([kilograms](engine::Rigidbody& body) { body.set_mass(kilograms); });
}

void PeltoCharacter::SetDrag(float drag) {
    IterateRb2ds([drag](engine::Rigidbody& body) { body.set_linearDrag(drag); });
}

void PeltoCharacter::SetGravityScale(float scale) {
    IterateRb2ds([scale](engine::Rigidbody& body) { body.set_gravityScale(scale); });
}

PeltoPoint* PeltoCharacter::FindNearestConnectedPeltoPoint(engine::Vector3 point) const {
    return Nearest(_points, point, [](const PeltoPoint& p) { return p.IsConnected(); });
}

PeltoPoint* PeltoCharacter::FindNearestDisconnectedPeltoPoint(engine::Vector3 point) const {
    return Nearest(_points, point, [](const PeltoPoint& p) { return !p.IsConnected(); });
}

// A neighbour held by two points is listed twice. A point that reports a connection but has no
// partner point is left out.
std::vector<PeltoCharacter*> PeltoCharacter::GetConnectedPeltoCharacters() const {
    std::vector<PeltoCharacter*> out;
    for (const auto& ref : _points) {
        const PeltoPoint* point = ref.get();
        if (!point || !point->IsConnected() || !point->ConnectedPeltoPoint()) continue;
        out.push_back(point->Connected());
    }
    return out;
}

// The manager's walk passes in the character it came from, so the answer leads onward along the
// chain. With several candidates, the order of _points decides.
PeltoCharacter* PeltoCharacter::FirstConnectedPeltoCharacterOtherThan(const PeltoCharacter* except) const {
    for (const auto& ref : _points) {
        const PeltoPoint* point = ref.get();
        if (!point || !point->IsConnected() || !point->ConnectedPeltoPoint()) continue;
        if (point->Connected() != except) return point->Connected();
    }
    return nullptr;
}

// While disconnecting is switched off at run time, this does nothing and the points stay joined.
void PeltoCharacter::Disconnect() {
    if (!MVRuntimeData::CanDisconnectCharacters()) return;
    for (const auto& ref : _points)
        if (PeltoPoint* point = ref.get()) point->Disconnect();
}

// Makes the joints breakable: one gives way when its load exceeds either limit. Points without a
// hinge joint are skipped.
void PeltoCharacter::SetConnectedLimit() {
    for (const auto& ref : _points) {
        PeltoPoint* point = ref.get();
        if (!point) continue;
        if (engine::HingeJoint* joint = point->ConnectedHingeJoint()) {
            joint->set_breakForce(250);
            joint->set_breakTorque(10);
        }
    }
}

// Destroys the whole scene object of each point, not just the component. The list itself is not
// cleared.
void PeltoCharacter::RemovePeltoPoints() {
    for (const auto& ref : _points)
        if (PeltoPoint* point = ref.get()) engine::Destroy(point->sceneObject());
}

void PeltoCharacter::DestroyOrnaments() {
    for (const auto& ref : _becameOrnaments)
        if (PeltoCharacterOrnament* ornament = ref.get()) engine::Destroy(ornament->sceneObject());
}

// Detaches the ornaments from their owner, where DestroyOrnaments destroys their objects.
void PeltoCharacter::RemoveOrnaments() {
    for (const auto& ref : _becameOrnaments)
        if (PeltoCharacterOrnament* ornament = ref.get()) ornament->DisconnectFromOwner();
}

void PeltoCharacter::SetColor(engine::Color color) {
    for (const auto& ref : _spriteRenderers)
        if (engine::SpriteRenderer* sprite = ref.get()) sprite->set_color(color);
}

void PeltoCharacter::SetDefaultColor() {
    SetColor(_defaultColor);
}

// Continuous detection keeps a fast body from passing through thin colliders between steps, at a
// higher cost. Only the main body is switched, and nothing happens while it is unset.
void PeltoCharacter::SwitchHighPerformance() {
    if (engine::Rigidbody* body = _myRb2d.get())
        body->set_collisionDetectionMode(engine::CollisionDetectionMode::Continuous);
}

void PeltoCharacter::SwitchFastPerformance() {
    if (engine::Rigidbody* body = _myRb2d.get())
        body->set_collisionDetectionMode(engine::CollisionDetectionMode::Discrete);
}

void PeltoCharacter::Reflect(engine::Reflector& r) {
    MVWorldObject::Reflect(r);
    r("state", _state)("points", _points)("rb2ds", _rb2ds)("becameOrnaments", _becameOrnaments);
    r("myRb2d", _myRb2d)("_defaultColor", _defaultColor)("_spriteRenderers", _spriteRenderers);
    r("durability", _durability)("startConnectorRb2d", _startConnectorRb2d);
}

void PeltoCharacter::Awake() {
    for (const auto& ref : _points)
        if (PeltoPoint* point = ref.get()) point->Initialize(this);
}

void PeltoCharacter::Start() {
    MVWorldObject::Start();
    // Replaces any authored value, and must come before joining because the manager reads this
    // body when it sets the starting speed.
    _myRb2d.Reset(sceneObject()->GetComponent<engine::Rigidbody>());
    if (_state != State::Master) return;
    if (MorvellaManager* manager = MorvellaManager::instance()) {
        // The order matters: OnConnectPeltoPoints makes this character the head only if it is
        // already the one entry in the manager's list.
        manager->AddPeltoCharacter(this);
        manager->OnConnectPeltoPoints();
    }
}

void PeltoCharacter::OnDestroy() {
    MVWorldObject::OnDestroy();
}

// Each list is filled only when it is empty, so an authored list stands as it is, even if it names
// just some of the children.
void PeltoCharacter::OnAfterDeserialize() {
    MVWorldObject::OnAfterDeserialize();
    engine::SceneObject* self = sceneObject();
    if (_points.empty())
        for (PeltoPoint* point : self->GetComponentsInChildren<PeltoPoint>(true)) _points.emplace_back(point);
    if (_rb2ds.empty())
        for (engine::Rigidbody* body : self->GetComponentsInChildren<engine::Rigidbody>(true)) {
            // An ornament's body drops off with it and is not a part of the ragdoll.
            if (body->sceneObject()->GetComponent<PeltoCharacterOrnament>()) continue;
            _rb2ds.emplace_back(body);
        }
    if (_becameOrnaments.empty())
        for (PeltoCharacterOrnament* ornament : self->GetComponentsInChildren<PeltoCharacterOrnament>(true))
            _becameOrnaments.emplace_back(ornament);
    if (_spriteRenderers.empty())
        for (engine::SpriteRenderer* sprite : self->GetComponentsInChildren<engine::SpriteRenderer>(true))
            _spriteRenderers.emplace_back(sprite);
}

MV_REGISTER_COMPONENT(PeltoCharacter);

}  // namespace morvella
