#pragma once
// The layer matrix of the physics world: which of the 32 layers collide, and which are trigger
// layers. Every pair collides until it is ignored (both ways at once). A trigger layer holds
// trigger areas that meet only those of trigger layers, the matrix still picking which; layers
// of the two kinds never meet. Trigger layers that can meet, directly or through others, form
// a group named after its lowest layer, and each group's areas share a Box2D world of their own
// (TriggerWorlds). Groups are worked out again on every change. Layer numbers out of 0..31 are
// refused with a warning by the setters; the quick tests read them modulo 32.

#include <cstdint>

struct b2Filter;

namespace engine {

class LayerMatrix {
public:
    LayerMatrix();

    /// Whether colliders on these layers pass through each other. False (nothing written) for a
    /// layer out of 0..31; the caller then has no shapes to refilter.
    bool SetIgnored(int layerA, int layerB, bool ignore);
    bool IsIgnored(int layerA, int layerB) const;
    /// Mask of the layers that `layer` collides with (0 for a layer out of 0..31).
    std::uint32_t CollisionMask(int layer) const;
    bool Collide(int layerA, int layerB) const {
        return IsTrigger(layerA) == IsTrigger(layerB) && ((_masks[layerA & 31] >> (layerB & 31)) & 1u);
    }

    /// True when the layer changed kind.
    bool SetTrigger(int layer, bool trigger);
    bool IsTrigger(int layer) const { return (_triggers >> (layer & 31)) & 1u; }
    /// Whether a collider on `layer` keeps its shapes in a trigger layers' world.
    bool KeepsApart(int layer, bool isTrigger) const { return isTrigger && IsTrigger(layer); }
    /// The first (lowest) trigger layer `layer` can meet through the matrix; -1 for others.
    int TriggerGroup(int layer) const { return _groups[layer & 31]; }

    /// Box2D filter bits for shapes on `layer`: a quick first test of the contact filter that
    /// reads only the shapes. Box2D has 16 bits, so layers 15 to 31 share the last one and are
    /// told apart by the full test.
    b2Filter ShapeFilter(int layer) const;

private:
    void Regroup();

    std::uint32_t _masks[32];
    std::uint32_t _triggers = 0;
    int _groups[32];
};

}  // namespace engine
