/*
 * Gives a developer two shortcuts, wired in Start rather than each time the page is shown. The
 * collection button changes the cached save record in place and then writes it out; the alert
 * button starts a short routine that ends after one frame.
 */
#include "devtools/DebugMenuUtilities.h"

#include "core/save/SaveDataStream.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/objects/CollectionItem.h"

namespace morvella {

MV_REGISTER_COMPONENT(DebugMenuUtilities);

void DebugMenuUtilities::Reflect(engine::Reflector& r) {
    DebugMenuComponentBase::Reflect(r);
    r("getAllCollectionButton", _getAllCollectionButton)("statisticsDropdown", _statisticsDropdown)(
        "showRankingAlertButton", _showRankingAlertButton);
}

void DebugMenuUtilities::Start() {
    DebugMenuListeners::OnClick(_getAllCollectionButton.get(), this,
                                &DebugMenuUtilities::OnClickGetAllCollection);
    DebugMenuListeners::OnClick(_showRankingAlertButton.get(), this,
                                &DebugMenuUtilities::OnClickShowRankingAlert);
}

void DebugMenuUtilities::OnClickGetAllCollection() {
    auto save = SaveDataStream::TryGetOrLoadPlayerSaveData();
    // Walks the entries the record already has, by reference, so the flags land in the record
    // itself. No entry is added for a stage that lacks one.
    for (StageSaveData& stage : save->stageSaveDataList().datas()) {
        for (std::string_view id : Levels::CollectionItems::CollectionItemKey::idList)
            stage.collection().AddCollectionFlag(id);
        // Comes after the inner loop so that it also covers the ids just added.
        stage.collection().TurnOffNewFlags();
    }
    SaveDataStream::SaveCachedData();
}

void DebugMenuUtilities::OnClickShowRankingAlert() {
    StartRoutine(ShowRankingAlert());
}

engine::Routine DebugMenuUtilities::ShowRankingAlert() {
    if (engine::Dropdown* statistics = _statisticsDropdown.get()) (void)statistics->value();
    co_await engine::NextFrame();
}

}  // namespace morvella
