#pragma once
// The registry the stage scene holds: a list of registered objects in registration order.
// Bulk destruction walks it from the last entry to the first, drops entries whose objects
// are gone and destroys (deferred) the ones asked for.

#include <vector>

#include "core/instances/BaseInstanceDestroyer.h"

namespace morvella {

class DefaultInstanceDestroyer : public BaseInstanceDestroyer {
public:
    /// Appends `object` unless it is listed already.
    void Regist(engine::SceneObject* object) override;
    /// Destroys the listed objects with this tag.
    void DestroyInstances(std::string_view tag) override;
    /// Destroys the listed objects the predicate picks and logs "Destroy Log: <count>".
    void DestroyInstances(const Predicate& predicate) override;

    const std::vector<engine::Ref<engine::SceneObject>>& instances() const { return _instances; }

private:
    std::vector<engine::Ref<engine::SceneObject>> _instances;
};

}  // namespace morvella
