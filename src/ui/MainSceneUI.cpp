#include "ui/MainSceneUI.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(MainSceneUI);
MV_REGISTER_COMPONENT(BaseMainSceneComboUI);

void MainSceneUI::Reflect(engine::Reflector& r) {
    r("_headerMenu", _headerMenu)("_comboUI", _comboUI)("_photoMenu", _photoMenu)("_printer", _printer)(
        "_clickObserver", _clickObserver)("_swipeObserver", _swipeObserver)("_flickObserver", _flickObserver)(
        "_activationUIEventReceiver", _activationUIEventReceiver)("_handArrow", _handArrow);
    r("_tutorial", _tutorial);
}

}  // namespace morvella
