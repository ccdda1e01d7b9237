/*
 * Registers the base direction and defines its placeholder play, a single wait.
 */
#include "map/BaseProgressDirection.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseProgressDirection);

engine::Routine BaseProgressDirection::Play() {
    co_await engine::NextFrame{};
}

}  // namespace morvella
