#pragma once
// Development only: picks a body with the swipe provider on its own object. A swipe that
// starts on a body of `_layerMask` near the plane (depth −1 to 1) pulls it each swipe frame
// by a force of (swipe point − body position), once more at the end, then lets it go.
//
//   {"type": "Rigidbody2dPicker", "_layerMask": 256}

#include <cstdint>

#include "core/input/SwipeEventData.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

namespace morvella {

class Rigidbody2dPicker : public engine::Component {
public:
    engine::Rigidbody* pickedRigidbody2d() const { return _picked.get(); }
    void OnStartSwipe(engine::Vector2 worldPoint);
    void OnSwipe(const SwipeEventData& swipe);
    void OnEndSwipe(const SwipeEventData& swipe);

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void Pull(engine::Vector2 point);

    std::uint32_t _layerMask = 0xFFFFFFFFu;
    engine::Ref<engine::Rigidbody> _picked;
};

}  // namespace morvella
