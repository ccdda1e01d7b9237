/*
 * Registers the entry asset and defines its two path strings.
 */
#include "stage/levels/DefaultReplacementSettings.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(DefaultReplacementSettings);

const std::string DefaultReplacementSettings::startsText = "Assets/Gizmos/";

// Built from startsText, which must stay defined above it: statics in one file initialise in
// order.
const std::string DefaultReplacementSettings::replaceReg = "^" + startsText;

}  // namespace morvella
