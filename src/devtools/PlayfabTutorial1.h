#pragma once
// Backend demo: makes one throw-away account when it starts.
//
//   {"type": "PlayfabTutorial1"}

#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

class PlayfabTutorial1 : public engine::Component {
protected:
    void Start() override;
};

}  // namespace morvella
