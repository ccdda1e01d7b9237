#pragma once
// The utilities page: every coin of every reached stage collected (new marks cleared, one
// save), and the ranking alert, which reads the statistic chosen and shows nothing.

#include "devtools/DebugMenuComponentBase.h"
#include "engine/routines/Routine.h"

namespace morvella {

class DebugMenuUtilities : public DebugMenuComponentBase {
public:
    void OnClickGetAllCollection();
    void OnClickShowRankingAlert();

    void set_parts(engine::Button* getAll, engine::Dropdown* statistics, engine::Button* rankingAlert) {
        _getAllCollectionButton = getAll, _statisticsDropdown = statistics,
        _showRankingAlertButton = rankingAlert;
    }
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Routine ShowRankingAlert();

    engine::Ref<engine::Button> _getAllCollectionButton;
    engine::Ref<engine::Dropdown> _statisticsDropdown;
    engine::Ref<engine::Button> _showRankingAlertButton;
};

}  // namespace morvella
