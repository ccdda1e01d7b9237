/*
 * Registers the holder and three of its form types, and binds its references to scene data by key,
 * so a key renamed here must be renamed there too.
 */
#include "ui/forms/MainSceneFormProvider.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(MainSceneFormProvider);
MV_REGISTER_COMPONENT(StageResultForm);
MV_REGISTER_COMPONENT(ShareSelectForm);
MV_REGISTER_COMPONENT(ShareConfirmationForm);

void MainSceneFormProvider::Reflect(engine::Reflector& r) {
    r("_stageResultForm", _stageResultForm)("_shareSelectForm", _shareSelectForm)(
        "_shareConfirmationForm", _shareConfirmationForm)("_pauseForm", _pauseForm);
}

}  // namespace morvella
