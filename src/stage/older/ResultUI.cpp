/*
 * Loads two scene components from their scene data and registers both types. SetObjectsActive
 * walks only the list loaded under "objects"; the separately named parts and texts take no part in
 * it.
 */
#include "stage/older/ResultUI.h"

#include <nlohmann/json.hpp>

#include "chain/nodegraph/MVGameObjectBase.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::Older {

void ResultUI::Reflect(engine::Reflector& r) {
    r("scoreBoardParentObj", scoreBoardParentObj)("totalScoreObj", totalScoreObj)("oneMoreParentObj",
                                                                                  oneMoreParentObj);
    r("peopleCounterText", peopleCounterText)("calcuratingText", calcuratingText)("totalText", totalText);
    r("objects", _objects);
}

void ResultUI::SetObjectsActive(bool active) {
    for (const auto& object : _objects)
        if (engine::SceneObject* o = object.get()) o->SetActive(active);
}

void MVPlayerController::Reflect(engine::Reflector& r) {
    r("_mvObject", _mvObject);
}

// The comma expression yields true, which lets a namespace-level constant run the registration
// during static initialization.
static const bool registered = (engine::TypeRegistry::RegisterComponent<ResultUI>("Older.ResultUI"), true);
MV_REGISTER_METHOD(ResultUI, SetObjectsActive);
MV_REGISTER_COMPONENT(MVPlayerController);

}  // namespace morvella::Older
