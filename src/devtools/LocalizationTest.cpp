/*
 * On start, fills an unset text reference from the component's own object; one set in the scene is
 * kept.
 */
#include "devtools/LocalizationTest.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(LocalizationTest);

void LocalizationTest::Start() {
    if (!_localized.get()) _localized = sceneObject()->GetComponent<TMPLocalizedText>();
}

}  // namespace morvella
