#pragma once
// A falling item that a joined character on screen (or a tap) takes; its kind (`objectID`) is
// its score key. A taken item plays its pick-up trigger and goes 1 s later.
//
//   {"type": "FallingItem", "_objectID": "MeatPie", "animator": "Item", "getItemTriggerName": "GetItem"}

#include <string>

#include "chain/MVFallingObject.h"
#include "core/helpers/MinMax.h"
#include "engine/physics/ContactListener.h"
#include "engine/scene/Object.h"

namespace engine {
class Animator;
class Camera;
}  // namespace engine

namespace morvella {

class FallingItem : public MVFallingObject, public engine::ContactListener {
public:
    /// Takes the item whatever took it; nothing once taken.
    void GetItem();
    bool isGotten() const { return _isGotten; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    bool hearsStay() const override { return false; }

private:
    bool IsAvailable(engine::Collider* other) const;

    MinMax initialTorqueRange{-360, 360};
    engine::Ref<engine::Animator> animator;
    std::string getItemTriggerName = "GetItem";
    bool _isGotten = false;
};

/// Taps take items: a press finds one item collider of `Layer` within `radius` of the pressed
/// world point (on z = 0), joined or not and whatever the run allows.
///
///   {"type": "ItemGetter", "Layer": 16384, "radius": 1}
class ItemGetter : public engine::Component {
public:
    /// The press at `screen` (pixels).
    void Press(engine::Vector2 screen);
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::Camera> _camera;
    std::uint32_t Layer = 0xFFFFFFFFu;
    float radius = 1;
};

}  // namespace morvella
