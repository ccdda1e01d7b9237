// Type names for the settings files of the table assets.

#include "core/containers/AssetDictionaryObject.h"
#include "core/containers/DictionaryObject.h"
#include "core/containers/ListObject.h"
#include "core/containers/SettingsListObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(DictionaryObject);
MV_REGISTER_ASSET(AssetDictionaryObject);
MV_REGISTER_ASSET(ListObject);
MV_REGISTER_ASSET(SettingsListObject);

}  // namespace morvella
