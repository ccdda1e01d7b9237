#pragma once
// A graphic that draws nothing and only takes pointer hits over its rectangle: an invisible
// touch area (the stage's play area observers sit on one).

#include "engine/ui/Graphic.h"

namespace engine {

class NonDrawingGraphic : public Graphic {};

}  // namespace engine
