#pragma once
// Development only: logs the value that stands for no touch when it starts.

#include "engine/scene/Component.h"

namespace morvella {

class fingerTest : public engine::Component {
protected:
    void Start() override;
};

}  // namespace morvella
