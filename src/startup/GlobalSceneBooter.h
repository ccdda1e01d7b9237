#pragma once
// A component without behaviour, left in older global scenes.

#include "engine/scene/Component.h"

namespace morvella {

class GlobalSceneBooter : public engine::Component {};

}  // namespace morvella
