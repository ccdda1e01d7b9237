/*
 * Registers the form types with the scene and ties each of the provider's references to its scene
 * key. RankingValueForm, StatisticsForm and CreditsForm are held too, but not registered here.
 */
#include "map/MapSceneFormProvider.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(MapSceneFormProvider);
// The map's forms that are still plain forms.
MV_REGISTER_COMPONENT(StageSelectionForm);
MV_REGISTER_COMPONENT(StageSelectForm);
MV_REGISTER_COMPONENT(CheckpointForm);
MV_REGISTER_COMPONENT(OptionForm);
MV_REGISTER_COMPONENT(RankingColumnForm);
MV_REGISTER_COMPONENT(UniqueRankingForm);
MV_REGISTER_COMPONENT(StageRankingForm);

// Two similar pairs are easy to swap: `_stageSelectionForm` holds a StageSelectionForm, while
// `_stageResultForm` holds a StageSelectForm.
void MapSceneFormProvider::Reflect(engine::Reflector& r) {
    r("_stageSelectionForm", _stageSelectionForm)("_stageResultForm", _stageResultForm)(
        "_checkpointForm", _checkpointForm)("_optionForm", _optionForm)(
        "_rankingColumnForm", _rankingColumnForm)("_rankingValueForm", _rankingValueForm)(
        "_uniqueRankingForm", _uniqueRankingForm)("_stageRankingForm", _stageRankingForm)(
        "_statisticsForm", _statisticsForm)("_creditsForm", _creditsForm);
}

}  // namespace morvella
