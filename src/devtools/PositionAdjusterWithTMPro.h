#pragma once
// A label's position adjuster that was never filled in: AdjustPosition does nothing.
//
//   {"type": "PositionAdjusterWithTMPro", "_text": "./"}

#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"
#include "engine/ui/Text.h"

namespace morvella {

class PositionAdjusterWithTMPro : public engine::Component {
public:
    void AdjustPosition() {}

    void Reflect(engine::Reflector& r) override { r("_text", _text); }

private:
    engine::Ref<engine::Text> _text;
};

}  // namespace morvella
