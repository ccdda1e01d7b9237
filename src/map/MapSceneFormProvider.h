#pragma once
// The map scene's form holder: the forms placed with it in the scene, each none when the scene
// sets none.
//
//   {"type": "MapSceneFormProvider", "_stageSelectionForm": "Forms/Stage", "_checkpointForm": "Forms/Checkpoint"}

#include "core/singletons/Singleton.h"
#include "engine/scene/Object.h"
#include "ui/forms/CheckpointForm.h"
#include "ui/forms/CreditsForm.h"
#include "ui/forms/OptionForm.h"
#include "ui/forms/RankingColumnForm.h"
#include "ui/forms/RankingValueForm.h"
#include "ui/forms/StageRankingForm.h"
#include "ui/forms/StageSelectForm.h"
#include "ui/forms/StageSelectionForm.h"
#include "ui/forms/StatisticsForm.h"
#include "ui/forms/UniqueRankingForm.h"

namespace morvella {

class MapSceneFormProvider : public Global::Singleton<MapSceneFormProvider> {
public:
    StageSelectionForm* stageSelectionForm() const { return _stageSelectionForm.get(); }
    /// The older stage card; nothing opens it.
    StageSelectForm* stageResultForm() const { return _stageResultForm.get(); }
    CheckpointForm* checkpointForm() const { return _checkpointForm.get(); }
    OptionForm* optionForm() const { return _optionForm.get(); }
    RankingColumnForm* rankingColumnForm() const { return _rankingColumnForm.get(); }
    /// The older leaderboard; nothing opens it.
    RankingValueForm* rankingValueForm() const { return _rankingValueForm.get(); }
    UniqueRankingForm* uniqueRankingForm() const { return _uniqueRankingForm.get(); }
    StageRankingForm* stageRankingForm() const { return _stageRankingForm.get(); }
    StatisticsForm* statisticsForm() const { return _statisticsForm.get(); }
    CreditsForm* creditsForm() const { return _creditsForm.get(); }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<StageSelectionForm> _stageSelectionForm;
    engine::Ref<StageSelectForm> _stageResultForm;
    engine::Ref<CheckpointForm> _checkpointForm;
    engine::Ref<OptionForm> _optionForm;
    engine::Ref<RankingColumnForm> _rankingColumnForm;
    engine::Ref<RankingValueForm> _rankingValueForm;
    engine::Ref<UniqueRankingForm> _uniqueRankingForm;
    engine::Ref<StageRankingForm> _stageRankingForm;
    engine::Ref<StatisticsForm> _statisticsForm;
    engine::Ref<CreditsForm> _creditsForm;
};

}  // namespace morvella
