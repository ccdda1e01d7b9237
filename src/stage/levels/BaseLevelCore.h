#pragma once
// The level core: the stage scene's one way to the replacement table of the stage being
// played. The first live core to wake takes the slot and keeps it while it lives; a core that
// wakes while another lives leaves the slot alone.

#include "engine/core/ProcessState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class BaseLevelAssetsProvider;

class BaseLevelCore : public engine::Component {
public:
    /// The core that took the slot; null when none lives.
    static BaseLevelCore* instance() { return _instance.get(); }

    /// None in the base.
    virtual BaseLevelAssetsProvider* GetAssetsProvider() const { return nullptr; }

protected:
    /// Takes the slot when it holds no live core. Subclasses that override it call this first.
    void Awake() override;

private:
    static inline engine::Ref<BaseLevelCore> _instance;
    static inline const bool _instanceReset =
        engine::ProcessState::Register("BaseLevelCore instance", [] { _instance.Reset(); });
};

}  // namespace morvella
