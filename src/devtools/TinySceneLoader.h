#pragma once
// Development only: an empty placeholder.

#include "engine/scene/Component.h"

namespace morvella {

class TinySceneLoader : public engine::Component {};

}  // namespace morvella
