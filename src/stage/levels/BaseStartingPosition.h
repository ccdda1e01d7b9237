#pragma once
// Where the stage's first character hangs until the first tap. The base hangs nothing.

#include <memory>

#include "core/singletons/Singleton.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Template.h"

namespace morvella {

class PeltoCharacter;

class BaseStartingPosition : public Global::Singleton<BaseStartingPosition> {
public:
    /// Lets the first character go; nothing in the base.
    virtual void Release() {}
    /// Creates the first character from `characterTemplate` and hangs it; none in the base.
    virtual PeltoCharacter* Connect(const std::shared_ptr<engine::Template>& characterTemplate) {
        return nullptr;
    }
    /// Zero in the base.
    virtual engine::Vector3 GetStartingPosition() const { return {}; }
    /// Waits one frame and ends; nothing calls it.
    virtual engine::Routine BeginProcess();
};

}  // namespace morvella
