#pragma once
// Shows, from its start, the coins collected over all stages; not refreshed while the map
// stays open.
//
//   {"type": "StarCounter", "countLabel": "Count"}

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

namespace morvella {

class StarCounter : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::Text> _countLabel;
};

}  // namespace morvella
