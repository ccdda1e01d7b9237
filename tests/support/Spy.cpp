/*
 * Holds the one journal and registers the test types, with the two Spy methods that events can
 * call.
 */
#include "support/Spy.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella::testing {

std::vector<std::string>& Journal() {
    // Built on first use and kept for the whole process, so lines stay until a caller clears them.
    static std::vector<std::string> journal;
    return journal;
}

MV_REGISTER_COMPONENT(Spy);
MV_REGISTER_COMPONENT(Linker);
MV_REGISTER_ASSET(TestSettings);
MV_REGISTER_METHOD(Spy, OnPress);
MV_REGISTER_METHOD(Spy, OnValue);

}  // namespace morvella::testing
