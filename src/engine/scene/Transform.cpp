/*
 * Keeps each transform's local placement and works out its world placement from the chain of
 * parents. A change takes a new number from one shared counter, and a cached world placement is
 * current only while its number equals the newest one found up the chain. localToWorld fills that
 * cache; the world getters use it when it is current and otherwise walk up the parents without
 * storing the result. SetParent keeps the child lists, the scene's root list and the cached
 * placement in step.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneStore.h"

namespace engine {
namespace {

// Change counts are handed out in rising order, so no transform ever sees one again.
std::uint64_t g_changes = 1;

// Compares bits, not values: going from 0 to -0 counts as a change, while setting the same NaN
// again does not, though NaN never equals itself.
bool SameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
}
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

// Positive degrees turn x towards y: (1, 0) turned by 90 gives (0, 1). z passes through.
Vector3 RotateZ(Vector3 v, float degrees) {
    float r = degrees * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

const Object* Transform::ownerObject() const {
    return _owner;
}

void Transform::Changed() {
    // Raising the shared counter also outdates `_countAt` in every transform, so each works out
    // its count again when next asked.
    _changes = ++g_changes;
}

std::uint64_t Transform::changeCount() const {
    // Any change anywhere up the parents is the newest count there is; worked out again only
    // once some transform has changed since.
    if (_countAt == g_changes) return _count;
    // If this transform last changed at 5 and its parent at 7, the count is 7, and a world
    // placement cached at 5 is stale.
    _count = _parent ? std::max(_changes, _parent->changeCount()) : _changes;
    _countAt = g_changes;
    return _count;
}

void Transform::set_localPosition(Vector3 p) {
    if (SameBits(p, _localPosition)) return;
    _localPosition = p;
    Changed();
}

void Transform::set_localRotation(float degrees) {
    if (SameBits(degrees, _localRotation)) return;
    _localRotation = degrees;
    Changed();
}

void Transform::set_localScale(Vector3 s) {
    if (SameBits(s, _localScale)) return;
    _localScale = s;
    Changed();
}

// Both values share one change, and none is counted when both are the same as before.
void Transform::SetLocalPositionAndRotation(Vector3 p, float degrees) {
    if (SameBits(p, _localPosition) && SameBits(degrees, _localRotation)) return;
    _localPosition = p;
    _localRotation = degrees;
    Changed();
}

// Each part of the path is looked up among direct children, and the first of equal names wins. An
// empty path gives this transform, and "a/" gives the same as "a".
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->_children)
            if (child->_owner->name() == part) {
                next = child;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* siblings = &_children;
    if (_parent) {
        siblings = &_parent->_children;
        auto it = std::find(siblings->begin(), siblings->end(), this);
        return static_cast<int>(it - siblings->begin());
    }
    auto roots = _owner->scene().GetRootObjects();
    auto it = std::find(roots.begin(), roots.end(), _owner);
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    // A root has no parent list to reorder, so the call does nothing for it.
    if (!_parent) return;
    auto& siblings = _parent->_children;
    std::erase(siblings, this);
    // This transform is already out of the list, so the upper bound is the last place: among three
    // children, 2. SetAsLastSibling relies on this clamp.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    SceneObject::StructureChanged();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// A transform counts as a child of itself, which is how SetParent also refuses to put one under
// itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // World values must be read before the links change; afterwards they would be worked out
    // through the new parent.
    Vector3 worldPosition = position();
    float worldRotation = rotation();
    Vector3 worldScale = lossyScale();

    SceneStore& scenes = Engine::Current().scenes();
    if (_parent)
        std::erase(_parent->_children, this);
    else
        scenes.RemoveRoot(_owner);
    _parent = parent;
    // The local values may stay the same while the parents differ, so the cached world placement
    // has to be outdated here.
    Changed();
    SceneObject::StructureChanged();
    if (parent) {
        parent->_children.push_back(this);
        if (!(parent->_owner->scene() == _owner->scene())) MoveSubtreeToScene(parent->_owner->scene());
    } else {
        scenes.AddRoot(_owner);
    }

    if (worldPositionStays) {
        set_position(worldPosition);
        set_rotation(worldRotation);
        Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
        // A world scale of 6 under a parent scale of 2 becomes a local 3. Where the parent's scale
        // is 0 no local value can restore it, so the world value is kept as the local one.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        set_localScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                        safeDiv(worldScale.z, parentScale.z)});
    }
    _owner->RefreshActiveInHierarchy();
}

// Changes only the scene each object names; the root lists are left to SetParent.
void Transform::MoveSubtreeToScene(Scene scene) {
    // Children follow their parent's scene.
    _owner->_scene = scene;
    for (Transform* child : _children) child->MoveSubtreeToScene(scene);
}

void Transform::SetLocalEulerAnglesAndScale(Vector3 eulerDegrees, Vector3 scale) {
    // A turn about y after the turn about z: mirror(x) * rotate(z) = rotate(-z) * mirror(x).
    float y = std::fmod(std::fabs(eulerDegrees.y), 360.0f);
    bool halfTurn = y > 90.0f && y < 270.0f;
    // For y 180, z 30 and scale (1, 1, 1) this gives a rotation of -30 and an x scale of -1.
    // Exactly 90 or 270 does not count as a half turn, and the x angle is not used.
    set_localRotation(halfTurn ? -eulerDegrees.z : eulerDegrees.z);
    set_localScale(halfTurn ? Vector3{-scale.x, scale.y, scale.z} : scale);
}

Vector3 Transform::position() const {
    return _worldAt == changeCount() ? _world.offset : WalkPosition();
}

Vector3 Transform::WalkPosition() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::set_position(Vector3 p) {
    set_localPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

float Transform::rotation() const {
    return _worldAt == changeCount() ? _worldRotation : WalkRotation();
}

float Transform::WalkRotation() const {
    // Angles are added without wrapping: 350 under a parent at 20 gives 370.
    return _parent ? _parent->rotation() + _localRotation : _localRotation;
}

void Transform::set_rotation(float degrees) {
    set_localRotation(_parent ? degrees - _parent->rotation() : degrees);
}

void Transform::SetPositionAndRotation(Vector3 p, float degrees) {
    if (!_parent) {
        SetLocalPositionAndRotation(p, degrees);
        return;
    }
    SetLocalPositionAndRotation(_parent->InverseTransformPoint(p), degrees - _parent->rotation());
}

Vector3 Transform::lossyScale() const {
    return _worldAt == changeCount() ? _worldScale : WalkScale();
}

// A product per axis, so the skew a turned child gets from an unevenly scaled parent shows in
// localToWorld but not here.
Vector3 Transform::WalkScale() const {
    return _parent ? Vector3::Scale(_parent->lossyScale(), _localScale) : _localScale;
}

const TransformMatrix& Transform::localToWorld() const {
    const std::uint64_t changes = changeCount();
    if (_worldAt == changes) return _world;
    // Sine and cosine are kept for the angle they were made from and shared with ToParent, so
    // moving or scaling alone does not work them out again.
    if (_localRotation != _turnDegrees) {
        float r = _localRotation * kDeg2Rad;
        _turnCos = std::cos(r);
        _turnSin = std::sin(r);
        _turnDegrees = _localRotation;
    }
    // This transform's own map: scale, then turn.
    const float a = _turnCos * _localScale.x, b = -_turnSin * _localScale.y;
    const float c = _turnSin * _localScale.x, d = _turnCos * _localScale.y;
    if (_parent) {
        // This call also brings the parent's `_worldRotation` and `_worldScale` up to date, which
        // is why they can be read directly below.
        const TransformMatrix& p = _parent->localToWorld();
        _world.m00 = p.m00 * a + p.m01 * c;
        _world.m01 = p.m00 * b + p.m01 * d;
        _world.m10 = p.m10 * a + p.m11 * c;
        _world.m11 = p.m10 * b + p.m11 * d;
        _world.mzz = p.mzz * _localScale.z;
        _worldRotation = _parent->_worldRotation + _localRotation;
        _worldScale = Vector3::Scale(_parent->_worldScale, _localScale);
    } else {
        _world.m00 = a;
        _world.m01 = b;
        _world.m10 = c;
        _world.m11 = d;
        _world.mzz = _localScale.z;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    // Uses the same walk as position() without a cache, so the cached and the uncached position
    // agree to the last bit.
    _world.offset = WalkPosition();
    _worldAt = changes;
    return _world;
}

// Scales, turns, then shifts: (1, 0, 0) with scale 2, a turn of 90 and position (5, 0, 0) becomes
// (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
Vector3 Transform::ToParent(Vector3 local) const {
    if (_localRotation != _turnDegrees) {
        float r = _localRotation * kDeg2Rad;
        _turnCos = std::cos(r);
        _turnSin = std::sin(r);
        _turnDegrees = _localRotation;
    }
    Vector3 v = Vector3::Scale(local, _localScale);
    return Vector3{v.x * _turnCos - v.y * _turnSin, v.x * _turnSin + v.y * _turnCos, v.z} + _localPosition;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = ToParent(local);
    for (const Transform* t = _parent; t; t = t->_parent) p = t->ToParent(p);
    return p;
}

// Undoes the outermost parent first and this transform last, each in the reverse order of
// ToParent: shift, turn, scale. An axis scaled to 0 has no inverse and gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = _parent ? _parent->InverseTransformPoint(world) : world;
    p = RotateZ(p - _localPosition, -_localRotation);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(p.x, _localScale.x), safeDiv(p.y, _localScale.y), safeDiv(p.z, _localScale.z)};
}

// Only turns the vector, so its length is kept; scale and position play no part.
Vector3 Transform::TransformDirection(Vector3 local) const {
    return RotateZ(local, rotation());
}

Vector3 Transform::InverseTransformDirection(Vector3 world) const {
    return RotateZ(world, -rotation());
}

}  // namespace engine
