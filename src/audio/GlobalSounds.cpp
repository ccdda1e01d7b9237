/*
 * Binds the three clips to the names they are stored under in the asset data.
 */
#include "audio/GlobalSounds.h"

#include "engine/audio/Audio.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::Tolvane {

MV_REGISTER_ASSET(GlobalSounds);

void GlobalSounds::Reflect(engine::Reflector& r) {
    r("Jump", Jump)("Croak", Croak)("CallForHelp", CallForHelp);
}

}  // namespace morvella::Tolvane
