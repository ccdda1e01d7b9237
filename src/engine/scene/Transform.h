#pragma once
// Placement of a scene object: parent, children in sibling order, and local position
// (with z for drawing order), rotation about z in degrees and scale. World values are
// computed through the parents on demand and kept until the placement changes.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Scene.h"

namespace engine {

class SceneObject;
class Object;

/// A placement as one affine map: x and y through a 2 × 2 matrix, z scaled, then the offset.
struct TransformMatrix {
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1, mzz = 1;
    Vector3 offset{};

    Vector3 Apply(Vector3 p) const {
        return {m00 * p.x + m01 * p.y + offset.x, m10 * p.x + m11 * p.y + offset.y, mzz * p.z + offset.z};
    }
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(&owner) {}

    SceneObject* sceneObject() const { return _owner; }
    /// The scene object, as the Object that handles to a transform follow.
    const Object* ownerObject() const;

    /// Differs from any earlier value once this transform's local position, rotation, scale or
    /// parent, or any ancestor's, has changed (setting a value it already has is no change).
    std::uint64_t changeCount() const;

    Transform* parent() const { return _parent; }
    /// Re-parents; with `worldPositionStays` the world placement is kept, else the local one.
    /// A null parent makes the object a root of its scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return _children; }
    /// Child by "Name" or "Name/Sub/Sub"; nullptr if absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform* ancestor) const;
    Transform* root();

    Vector3 localPosition() const { return _localPosition; }
    void set_localPosition(Vector3 p);
    float localRotation() const { return _localRotation; }
    void set_localRotation(float degrees);
    Vector3 localScale() const { return _localScale; }
    void set_localScale(Vector3 s);
    void SetLocalPositionAndRotation(Vector3 p, float degrees);
    /// Rotation and scale as scene data gives them: Euler angles (x, y, z) in degrees, then
    /// the scale. A 2D transform turns only about z; a half turn about y (y = 180) shows the
    /// object's mirror image, so it is kept as one: the x scale negated and z measured the other
    /// way, which gives the same picture, collider shapes and joint anchors. x must be 0 and y
    /// 0 or 180 (other values are taken as the nearer of the two).
    void SetLocalEulerAnglesAndScale(Vector3 eulerDegrees, Vector3 scale);

    Vector3 position() const;
    void set_position(Vector3 p);
    /// World rotation about z, degrees.
    float rotation() const;
    void set_rotation(float degrees);
    /// The same as set_position then set_rotation.
    void SetPositionAndRotation(Vector3 p, float degrees);
    /// Product of the scales up the hierarchy.
    Vector3 lossyScale() const;

    void Translate(Vector3 delta) { set_position(position() + delta); }
    void Rotate(float degrees) { set_localRotation(_localRotation + degrees); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const;
    Vector3 InverseTransformDirection(Vector3 world) const;
    /// Unit vectors of the local axes in world space.
    Vector3 right() const { return TransformDirection({1, 0, 0}); }
    Vector3 up() const { return TransformDirection({0, 1, 0}); }

    /// Local space to world space as one map, worked out once for each change: its offset is
    /// position() exactly; other points may differ from TransformPoint in the last bits, as
    /// the parents' maps are multiplied out. For drawing and bounds.
    const TransformMatrix& localToWorld() const;

private:
    friend class SceneObject;
    friend class ObjectStore;
    friend class SceneStore;
    void MoveSubtreeToScene(Scene scene);
    /// Gives this transform's own placement a new change count.
    void Changed();
    /// The world values through the parents, uncached.
    Vector3 WalkPosition() const;
    float WalkRotation() const;
    Vector3 WalkScale() const;
    SceneObject* _owner;
    Transform* _parent = nullptr;
    // The count of its own last change; the change count is the highest up the parents, kept
    // in `_count` while no transform has changed since `_countAt`.
    std::uint64_t _changes = 1;
    mutable std::uint64_t _count = 0, _countAt = 0;
    std::vector<Transform*> _children;
    /// Local point to the parent's space.
    Vector3 ToParent(Vector3 local) const;
    Vector3 _localPosition{};
    float _localRotation = 0;
    Vector3 _localScale{1, 1, 1};
    // Cosine and sine of the local rotation, worked out again when it changes.
    mutable float _turnDegrees = 0;
    mutable float _turnCos = 1;
    mutable float _turnSin = 0;
    // The world values as of change count `_worldAt` (0: never worked out).
    mutable std::uint64_t _worldAt = 0;
    mutable TransformMatrix _world;
    mutable float _worldRotation = 0;
    mutable Vector3 _worldScale{1, 1, 1};
};

}  // namespace engine
