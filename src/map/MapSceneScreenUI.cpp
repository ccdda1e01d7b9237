/*
 * Ties the four screen parts to their scene keys; MapProgressDirector reaches the title banner
 * through this singleton.
 */
#include "map/MapSceneScreenUI.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(MapSceneScreenUI);

void MapSceneScreenUI::Reflect(engine::Reflector& r) {
    r("_topMenu", _topMenu)("_bottomMenu", _bottomMenu)("_handArrowController", _handArrowController)(
        "_subtitle", _subtitle);
}

}  // namespace morvella
