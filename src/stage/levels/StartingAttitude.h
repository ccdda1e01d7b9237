#pragma once
// Gives a placed object a random starting attitude at its first frame: an angle in the plane
// drawn from `angleRange`, then, with `_randomFlip`, a second draw that mirrors it half the
// time, by a half turn about y or by a negative x scale. The draws come from the engine's one
// generator in that order, so a level with a fixed random state always looks the same.
//
//   {"type": "StartingAttitude", "angleRange": {"min": -30, "max": 30}, "_flipBy": 0}

#include "core/helpers/MinMax.h"
#include "engine/scene/Component.h"

namespace morvella {

class StartingAttitude : public engine::Component {
public:
    enum class FlipBy : int { Rotation = 0, Scale = 1 };

    void Reflect(engine::Reflector& r) override;

    /// Degrees.
    MinMax angleRange;
    bool _randomFlip = true;
    FlipBy _flipBy = FlipBy::Rotation;

protected:
    void Start() override;
};

}  // namespace morvella
