/*
 * Three methods, registered by name so that buttons can call them, work on the engine's random
 * generator; the saved state is the one link between SaveState and LoadState.
 */
#include "devtools/tavik/TestRandom.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::Users::Tavik {
namespace {

const engine::Logger kLog{"demo"};
const bool kRegistered =
    (engine::TypeRegistry::RegisterComponent<TestRandom>("TestRandom"),
     engine::TypeRegistry::RegisterMethod<TestRandom>("CreateRandomNum", &TestRandom::CreateRandomNum),
     engine::TypeRegistry::RegisterMethod<TestRandom>("SaveState", &TestRandom::SaveState),
     engine::TypeRegistry::RegisterMethod<TestRandom>("LoadState", &TestRandom::LoadState), true);

}  // namespace

void TestRandom::CreateRandomNum() {
    (void)kRegistered;
    _lastNumber = engine::Random::value();
    kLog.Info("{}", _lastNumber);
}

void TestRandom::SaveState() {
    _state = engine::Random::state();
}

// The saved state stays, so it can be loaded repeatedly: save, draw A and B, load, and the next
// draws are A and B again. Before the first save it holds the state from when the component was
// created.
void TestRandom::LoadState() {
    engine::Random::set_state(_state);
}

}  // namespace morvella::Users::Tavik
