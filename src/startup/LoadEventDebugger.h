#pragma once
// Logs its object's waking, first frame and enabling as they happen.

#include "engine/scene/Component.h"

namespace morvella {

class LoadEventDebugger : public engine::Component {
protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
};

}  // namespace morvella
