#include "ui/MainSceneUI.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(MainSceneUI);
MV_REGISTER_COMPONENT(BaseMainSceneComboUI);

void MainSceneUI::Reflect(engine::Reflector& r) { r("_comboUI", _comboUI); }

}  // namespace morvella
