#pragma once
// Fixes the run's log output and frame rate when the global scene starts: the log goes off
// (`--verbose` keeps it on) and the target frame rate becomes 60 frames per second.

#include "engine/scene/Component.h"

namespace morvella {

class GlobalSceneSetUp : public engine::Component {
public:
    static constexpr int kTargetFrameRate = 60;

protected:
    void Start() override;
};

}  // namespace morvella
