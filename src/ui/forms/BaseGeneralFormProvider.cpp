/*
 * Registers the form holder's base class as a component type.
 */
#include "ui/forms/BaseGeneralFormProvider.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseGeneralFormProvider);

}  // namespace morvella
