#pragma once
// The frame-rate label of the global canvas: frames per second of real time, refreshed twice
// a second. The developer options switch its object on and off.
//
//   {"type": "FPSCounter", "_label": "./"}

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

namespace morvella {

class FPSCounter : public engine::Component {
public:
    static constexpr float kRefreshSeconds = 0.5f;

    /// Frames per second over the last refresh (0 before the first).
    float framesPerSecond() const { return _framesPerSecond; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    engine::Ref<engine::Text> _label;
    float _seconds = 0;
    int _frames = 0;
    float _framesPerSecond = 0;
};

}  // namespace morvella
