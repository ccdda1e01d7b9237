#pragma once
// Two empty components kept for scenes that still name them.

#include "engine/scene/Component.h"

namespace morvella {

class ScreenPositionedSlideEventProvider : public engine::Component {};
class ScreenShot : public engine::Component {};

}  // namespace morvella
