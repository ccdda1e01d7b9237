#pragma once
// The "Interlude" scene's work after a stage: on the way to the map it connects the account,
// sends the run's amounts, makes sure the stage has its rank record, uploads the stage's best
// and refreshes the positions behind the map's notices; on the way to the credits nothing
// online. Every online step runs only while online services are on.

#include <functional>
#include <string>

#include "core/helpers/ReusableWaitForSeconds.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace morvella {

class NotificationStatDataStore;

class InterludeProcessTrigger : public engine::Component {
public:
    using Process = std::function<engine::Routine()>;

    /// The route's routine factory, from MVVolatileData::interludeProcess.
    Process SelectProcess();
    static bool IsOnlineServicesEnabled();

    engine::Routine InterludeProcess_MainToMap();
    engine::Routine InterludeProcess_MainToCredit();
    engine::Routine LoginToPlayfabProcess();
    engine::Routine UpdatePlayingStatsProcess();
    engine::Routine GetPlayingStatsPositionProcess();
    engine::Routine UploadScore();

protected:
    void Start() override;
    /// The scene change that ends each route, through the scene-change service.
    virtual void ChangeScene(const std::string& name);
    /// Waits while a scene change runs (the one into this scene fades in after the route has
    /// started, and a change asked for meanwhile is refused), then ChangeScene(name).
    engine::Routine ChangeSceneOnceIdle(const std::string& name);

private:
    static NotificationStatDataStore* Store();

    static inline ReusableWaitForSeconds _waitForSeconds;
};

}  // namespace morvella
