#pragma once
// One ragdoll of the falling chain: several bodies, a few joint points on its limbs and
// optional ornaments. A free character that touches the chain inside the view sticks to it
// through its points and is handed to the chain manager; obstacles can knock it off again.

#include <vector>

#include "chain/MVWorldObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"

namespace morvella {

class PeltoPoint;
class PeltoCharacterOrnament;

class PeltoCharacter : public MVWorldObject {
public:
    /// Numbers are kept as stored: they differ from the order of the chain's life.
    enum class State { Free = 0, Master = 1, SingleConnection = 2, DoubleConnection = 3, Disconnected = 4 };

    State state() const { return _state; }
    /// Writes the state directly; nothing hears of it (the starting position sets Master this way).
    void SetState(State state) { _state = state; }
    /// Anything but Free: a character knocked off or cut away still counts.
    bool IsConnected() const { return _state != State::Free; }

    /// Entries read null once destroyed.
    const std::vector<engine::Ref<PeltoPoint>>& points() const { return _points; }
    const std::vector<engine::Ref<engine::Rigidbody>>& rb2ds() const { return _rb2ds; }
    const std::vector<engine::Ref<PeltoCharacterOrnament>>& becameOrnaments() const {
        return _becameOrnaments;
    }
    /// The body on the character's own object, set at its first frame.
    engine::Rigidbody* myRb2d() const { return _myRb2d.get(); }
    engine::Color defaultColor() const { return _defaultColor; }
    int durability() const { return _durability; }

    /// Calls `action(Rigidbody&)` on every live body of the ragdoll, in `rb2ds` order.
    template <class F>
    void IterateRb2ds(F&& action) const {
        for (const auto& body : _rb2ds)
            if (engine::Rigidbody* b = body.get()) action(*b);
    }
    void SetMass(float kilograms);
    void SetDrag(float drag);
    void SetGravityScale(float scale);

    /// The nearest connected point (straight-line distance in 3D); the first in `points` order
    /// on a tie; null when none.
    PeltoPoint* FindNearestConnectedPeltoPoint(engine::Vector3 point) const;
    /// The same among the live points that are not connected.
    PeltoPoint* FindNearestDisconnectedPeltoPoint(engine::Vector3 point) const;
    /// A new list: the character on the other side of each connected point whose partner
    /// still exists, in `points` order (a neighbour linked twice is listed twice).
    std::vector<PeltoCharacter*> GetConnectedPeltoCharacters() const;
    /// The first neighbour in `points` order that is not `except`, or null; allocates nothing.
    PeltoCharacter* FirstConnectedPeltoCharacterOtherThan(const PeltoCharacter* except) const;

    /// While MVRuntimeData::CanDisconnectCharacters: every point lets go of its joint.
    void Disconnect();
    /// Every live joint of the points gets break force 250 N and break torque 10 N·m.
    void SetConnectedLimit();
    /// Destroys the scene object of every live point (end of frame).
    void RemovePeltoPoints();
    /// Destroys the scene object of every ornament (end of frame).
    void DestroyOrnaments();
    /// Lets every ornament drop off (PeltoCharacterOrnament::DisconnectFromOwner).
    void RemoveOrnaments();
    void SetColor(engine::Color color);
    void SetDefaultColor();
    /// Continuous collision for the main body (interpolation is not the engine's business).
    void SwitchHighPerformance();
    void SwitchFastPerformance();
    /// The body the starting position's hinge holds.
    engine::Rigidbody* GetStartConnector() const { return _startConnectorRb2d.get(); }

    void Reflect(engine::Reflector& r) override;

protected:
    /// Gives every point its owner.
    void Awake() override;
    /// Registers as a world object, takes its main body, and as Master hands itself in.
    void Start() override;
    void OnDestroy() override;
    /// Fills empty lists the way the editor did: points, bodies, ornaments and sprites below.
    void OnAfterDeserialize() override;

private:
    State _state = State::Free;
    std::vector<engine::Ref<PeltoPoint>> _points;
    std::vector<engine::Ref<engine::Rigidbody>> _rb2ds;
    std::vector<engine::Ref<PeltoCharacterOrnament>> _becameOrnaments;
    engine::Ref<engine::Rigidbody> _myRb2d;
    engine::Color _defaultColor = engine::Color::white();
    std::vector<engine::Ref<engine::SpriteRenderer>> _spriteRenderers;
    int _durability = 1;
    engine::Ref<engine::Rigidbody> _startConnectorRb2d;
};

}  // namespace morvella
