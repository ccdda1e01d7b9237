#pragma once
// The testers scene's arrows: every frame it draws a few arrows about its object with
// DebugExtention (seen with the debug-line overlay on, --debug-lines), a fan of head sizes
// and one that turns, so a developer sees what the arrows look like.
//
//   {"type": "DebugArrowDemo", "length": 3}

#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

class DebugArrowDemo : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override { r("length", _length); }

protected:
    void Update() override;

private:
    float _length = 3;
};

}  // namespace morvella
