/*
 * Registers the base printer and gives its feed a one-frame wait.
 */
#include "ui/BasePrinter.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BasePrinter);

engine::Routine BasePrinter::Feed() {
    co_await engine::NextFrame{};
}

}  // namespace morvella
