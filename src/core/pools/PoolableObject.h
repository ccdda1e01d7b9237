#pragma once
// The base component of what the fixed-size ObjectPool hands out (floating texts among them).
// An object is available exactly while its own scene object is inactive; deactivating it
// gives it back to its pool.

#include "engine/scene/Component.h"

namespace morvella::RefinedUnit {

class PoolableObject : public engine::Component {
public:
    bool IsAvailable() const;
    /// Activates the scene object: the object is in use.
    void ActivatePoolable();
    /// Deactivates the scene object, which returns it to its pool.
    void DisactivatePoolable();
};

}  // namespace morvella::RefinedUnit
