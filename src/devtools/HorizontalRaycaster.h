#pragma once
// Development only: a placeholder that does nothing.

#include "engine/scene/Component.h"

namespace morvella {

class HorizontalRaycaster : public engine::Component {};

}  // namespace morvella
