#pragma once
// The older result screen: its parts and texts, and one operation that switches its listed
// objects on or off. The stage ending shows the receipt instead (whose screen keeps the plain
// name "ResultUI"), so this one is registered as "Older.ResultUI".
//
//   {"type": "Older.ResultUI", "objects": ["Result/Board", "Result/Total"]}

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace morvella {
class MVGameObjectBase;

namespace Older {

class ResultUI : public engine::Component {
public:
    /// Every object of `objects`, in order.
    void SetObjectsActive(bool active);
    const std::vector<engine::Ref<engine::SceneObject>>& objects() const { return _objects; }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::SceneObject> scoreBoardParentObj;
    engine::Ref<engine::SceneObject> totalScoreObj;
    engine::Ref<engine::SceneObject> oneMoreParentObj;
    engine::Ref<engine::Text> peopleCounterText;
    engine::Ref<engine::Text> calcuratingText;
    engine::Ref<engine::Text> totalText;
    std::vector<engine::Ref<engine::SceneObject>> _objects;
};

/// The older player controller: names its node-graph object and does nothing.
class MVPlayerController : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<MVGameObjectBase> _mvObject;
};

}  // namespace Older
}  // namespace morvella
