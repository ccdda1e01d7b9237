#pragma once
// A switch of the second family: turning on switches its objects on (and, when asked, moves
// them to the scene's root, keeping their world placement); turning off switches them off.
// It always ends its wake with its objects off, even when it woke activated.
//
//   {"type": "ActivatedSwitch", "becameObjects": ["Switch/Birds"], "translateToWorldAtActivation": true}

#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "stage/activation/ActivatedObject.h"

namespace morvella {

class ActivatedSwitch : public ActivatedObject {
public:
    const std::vector<engine::Ref<engine::SceneObject>>& becameObjects() const { return _becameObjects; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void OnActivate() override;
    void OnDisactivate() override;

private:
    std::string _filterTag;  // kept for the authoring view; nothing reads it
    std::vector<engine::Ref<engine::SceneObject>> _becameObjects;
    bool _translateToWorldAtActivation = false;
};

}  // namespace morvella
