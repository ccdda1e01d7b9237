#pragma once
// An empty component kept for the scenes that place it.

#include "engine/scene/Component.h"

namespace morvella {

class FadeCanvasGroup : public engine::Component {};

}  // namespace morvella
