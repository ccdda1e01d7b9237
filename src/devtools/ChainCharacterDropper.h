#pragma once
// Development only: drops free characters into the way of the falling chain, inside the view
// below its head, slower than the chain so that it catches them, until the chain is long enough.
// Characters left far above the head are removed. Draws come from the global generator.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"

namespace morvella {

class PeltoCharacter;

class ChainCharacterDropper : public engine::Component {
public:
    /// Characters dropped and not yet joined or removed.
    int dropsInFlight() const;
    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    void Drop(const PeltoCharacter& head);

    std::vector<std::shared_ptr<engine::Template>> _templates;
    /// Seconds of game time between drops.
    float _interval = 0.3f;
    int _maxCharacters = 200;
    int _maxInFlight = 8;
    /// Where in the view they appear: a viewport height (0 the bottom edge).
    float _viewportY = 0.12f;
    /// Metres to either side of the head.
    float _spread = 1.5f;
    /// Their fall speed as a part of the head's.
    float _speedRatio = 0.35f;
    /// Drag of their bodies until they join (the chain's drags take over then).
    float _dropDrag = 2;
    /// Removed when this far above the head.
    float _removeAbove = 60;

    float _elapsed = 0;
    std::vector<engine::Ref<PeltoCharacter>> _dropped;
};

}  // namespace morvella
