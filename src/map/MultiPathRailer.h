#pragma once
// The map's two route railers: `back`, the route shown ahead of the player up to the next
// checkpoint, and `front`, the route travelled up to the highest waypoint reached. Each frame
// back, then front, write their thresholds into one block that goes to the route's renderer;
// when both name the same property the front's value is the one drawn.
//
//   {"type": "MultiPathRailer", "renderer": "Route", "back": "Route/Back", "front": "Route/Front"}

#include "core/singletons/Singleton.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "map/BasePathRailer.h"

namespace morvella {

class MultiPathRailer : public Global::Singleton<MultiPathRailer> {
public:
    BasePathRailer* back() const { return _back.get(); }
    BasePathRailer* front() const { return _front.get(); }
    engine::Renderer* renderer() const { return _renderer.get(); }

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    engine::Ref<engine::Renderer> _renderer;
    engine::Ref<BasePathRailer> _back;
    engine::Ref<BasePathRailer> _front;
    engine::MaterialPropertyBlock _mpb;
};

}  // namespace morvella
