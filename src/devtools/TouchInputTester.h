#pragma once
// Development only: tries the tap and slide providers on its own object. Each tap places a
// copy of `_cube` at the tapped world point; slides are logged as they start, move and end,
// each line with the frame count.
//
//   {"type": "TouchInputTester", "_cube": "templates/devtools/Cube"}

#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace morvella {

class TouchInputTester : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    std::shared_ptr<engine::Template> _cube;
    engine::Vector2 _lastSlidePoint;
};

}  // namespace morvella
