#pragma once
// The map's two route railers: `back`, the route shown ahead of the player up to the next
// checkpoint, and `front`, the route travelled up to the highest waypoint reached.
//
//   {"type": "MultiPathRailer", "back": "Route/Back", "front": "Route/Front"}

#include "core/singletons/Singleton.h"
#include "engine/scene/Object.h"
#include "map/BasePathRailer.h"

namespace morvella {

class MultiPathRailer : public Global::Singleton<MultiPathRailer> {
public:
    BasePathRailer* back() const { return _back.get(); }
    BasePathRailer* front() const { return _front.get(); }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<BasePathRailer> _back;
    engine::Ref<BasePathRailer> _front;
};

}  // namespace morvella
