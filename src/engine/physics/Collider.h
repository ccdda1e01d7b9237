#pragma once
// The base of the shapes bodies touch with. A collider gives its shapes to the nearest Rigidbody
// on its object or up its parents; without one it is a static collider of its own that follows
// its transform. A trigger only reports overlaps and stops nothing. Disabling the component or
// its object takes the shapes away.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ContactListener.h"
#include "engine/scene/Component.h"

class b2Body;
class b2Fixture;
struct b2Vec2;

namespace engine {

class Rigidbody;
class PhysicsWorld;
class ShapeBuilder;
struct AreaBody;
struct AreaFixture;

namespace detail {
/// Affine map from a collider's local space to its host body's space: p' = M p + t.
struct ShapeFrame {
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1, tx = 0, ty = 0;
    bool operator==(const ShapeFrame&) const = default;
};
/// The placement a collider's frame was last checked against.
struct PlacementSeen {
    bool valid = false;
    Vector3 position, scale, bodyScale;
    float rotation = 0;
    bool operator==(const PlacementSeen&) const = default;
};
}  // namespace detail

class Collider : public Component {
public:
    ~Collider() override;

    /// The body this collider belongs to; null for a static collider without one.
    Rigidbody* attachedRigidbody() const { return _attached; }
    /// Shape centre in the object's local space (scaled with the object).
    Vector2 offset() const { return _offset; }
    void set_offset(Vector2 offset);
    bool isTrigger() const { return _isTrigger; }
    /// Switching ends the touches of the old kind (exit calls) and begins those of the new one.
    void set_isTrigger(bool trigger);
    float friction() const { return _friction; }
    void set_friction(float friction);
    /// Restitution, 0 (no bounce) to 1.
    float bounciness() const { return _bounciness; }
    void set_bounciness(float bounciness);
    /// kg/m², for the body's mass when it has useAutoMass; triggers add none.
    float density() const { return _density; }
    void set_density(float density);

    /// Whether the collider has shapes in the world now.
    bool HasShapes() const { return !_fixtures.empty() || !_areaShapes.empty(); }
    const std::vector<b2Fixture*>& b2fixtures() const { return _fixtures; }

    void Reflect(Reflector& r) override;

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Subclasses describe their shapes in local space; the builder maps them to the body.
    virtual void BuildShapes(ShapeBuilder& builder) const = 0;
    /// Subclasses call this when a field that shapes them changed.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class ContactBuffer;
    friend class ShapeBuilder;

    Rigidbody* FindRigidbody() const;
    /// On its body's own object: checked by the body's sync, not every step.
    bool OnBodyObject() const;
    void Attach();
    void Detach();
    void Build();
    void Teardown();
    detail::ShapeFrame ComputeFrame(bool* chainIntact) const;
    bool NeedsOwnHost() const;
    /// Whether its shapes are in the world its layer and kind ask for.
    bool InItsWorld() const;
    /// Where the own body should be: the attached body's pose, or the object's.
    bool HostTarget(b2Vec2& position, float& angle, bool& on) const;
    void SyncHost();
    /// A trigger layer's carrier: set moving so that its world's step brings it to its owner's
    /// pose.
    void FollowInTriggerWorld(float inverseStep);
    /// Per step: layer, scale, parent and placement under the body.
    void CheckPlacement();
    void ApplyMaterial();
    /// The shapes' filter bits from the layer matrix.
    void ApplyFilter();

    Vector2 _offset;
    bool _isTrigger = false;
    float _friction = 0.4f;
    float _bounciness = 0;
    float _density = 1;

    PhysicsWorld* _world = nullptr;
    Rigidbody* _attached = nullptr;
    /// A body of the collider's own: static, or a sensor carrier that follows a non-dynamic body
    /// or, on a trigger layer, any body.
    b2Body* _host = nullptr;
    bool _apart = false;  // its shapes are in a trigger layers' world
    std::vector<b2Fixture*> _fixtures;
    /// Its carrier and shapes in a trigger layers' world, while apart.
    AreaBody* _area = nullptr;
    std::vector<AreaFixture*> _areaShapes;
    detail::ShapeFrame _frame;
    detail::PlacementSeen _seen;
    int _layer = 0;
    const void* _parentAtAttach = nullptr;
    bool _attaching = false;
    std::vector<int> _pairs;
    detail::ListenerCache _listeners;
    mutable bool _shapeWarned = false;  // degenerate shapes are reported once
    int _worldIndex = -1;
    int _watchIndex = -1;
    int _hostIndex = -1;
};

}  // namespace engine
