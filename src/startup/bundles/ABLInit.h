#pragma once
// Sets the scene loader up at boot: reads the bundle loader's run-time settings, makes the
// persistent "ABL" object whose poll completes every scene operation, sets the loader's
// switches and, only when the settings switch bundles on, starts the asset-bundle loader.

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace morvella::ABL {

class ABLInit : public engine::Component {
public:
    /// The set-up routine; its first steps (up to the "ABL" object and the switches) run at once.
    engine::Routine InitializeABL();

    /// The "ABL" object with the polling scene loader, kept across scene loads; made when
    /// there is none yet.
    static engine::SceneObject* CreatePoller();

protected:
    void OnDestroy() override;

private:
    bool _bundlesPending = false;  // the bundle set-up has begun and not ended
};

}  // namespace morvella::ABL
