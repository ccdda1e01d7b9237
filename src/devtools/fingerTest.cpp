/*
 * Start reads the shared no-touch value once and writes its finger, position, delta and phase to
 * the demo log, the phase as its integer value; nothing is kept afterwards.
 */
#include "devtools/fingerTest.h"

#include "core/input/MultiTouchInput.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger kLog{"demo"};

}  // namespace

MV_REGISTER_COMPONENT(fingerTest);

void fingerTest::Start() {
    const engine::Touch& none = Common::Inputs::MultiTouchInput::invalidTouch();
    kLog.Info("invalid touch: finger {} at ({}, {}), delta ({}, {}), phase {}", none.fingerId,
              none.position.x, none.position.y, none.deltaPosition.x, none.deltaPosition.y,
              static_cast<int>(none.phase));
}

}  // namespace morvella
