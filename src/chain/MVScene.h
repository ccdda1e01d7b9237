#pragma once
// One named area of the older in-scene world: entering it switches its own object and its
// registered objects on, leaving switches them off, re-entering changes nothing.

#include <functional>
#include <vector>

#include "chain/MVObject.h"
#include "engine/scene/Object.h"

namespace morvella {

class MVScene : public MVObject {
public:
    /// Entries read null once destroyed.
    const std::vector<engine::Ref<MVObject>>& registedObjects() const { return _registedObjects; }

    void OnEnterScene() override { ActivateAll(); }
    void OnExitScene() override { DisactivateAll(); }

    /// Its own object on, then every live registered object's.
    void ActivateAll();
    /// Every live registered object's off, then its own.
    void DisactivateAll();
    /// Calls `action` with each index and registered object in order (null for a destroyed one).
    void IterateRegistedObjects(const std::function<void(int, MVObject*)>& action) const;

    void Reflect(engine::Reflector& r) override;

private:
    std::vector<engine::Ref<MVObject>> _registedObjects;
};

}  // namespace morvella
