/*
 * Brings an old save record up to the latest format by working out map progress from its starred
 * stages. Validate checks the version, runs the upgrade and then stamps the record. The upgrade
 * points the route's progress source at the record in hand, picks the starred stage furthest along
 * the route, and flags the checkpoints that come before it. The cached record becomes the source
 * again when the upgrade returns.
 */
#include "core/save/SaveDataVersionObserver.h"

#include "core/save/SaveDataStream.h"
#include "core/save/SaveDataVersionHelper.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Log.h"
#include "map/WaypointTypeHelper.h"

namespace morvella {
namespace {

const engine::Logger log{"save"};

// While alive, the route's queries read this record's passed checkpoints; then the cached
// record's again.
class ProgressOverride {
public:
    // The lambda holds a reference, so the record must outlive this object.
    explicit ProgressOverride(const PlayerSaveData& record) {
        WaypointProgress::SetSource([&record]() -> const WaypointProgress* { return &record; });
    }
    ~ProgressOverride() { SaveDataStream::RegisterProgressSource(); }
    ProgressOverride(const ProgressOverride&) = delete;
    ProgressOverride& operator=(const ProgressOverride&) = delete;
};

}  // namespace

// A record already at the latest version returns untouched, so a second call does nothing.
void SaveDataVersionObserver::Validate(PlayerSaveData& record) {
    if (!CanNeedToUpdate(record)) return;
    log.Info("Update savedata to version {}",
             SaveDataVersionHelper::GetName(SaveDataVersionHelper::GetLatestVersion()));
    UpdateTo1_0_3(record);
    record.set_version(SaveDataVersionHelper::GetLatestVersion());
}

void SaveDataVersionObserver::UpdateTo1_0_3(PlayerSaveData& record) {
    const auto& stages = record.stageSaveDataList().datas();
    if (stages.empty()) return;
    MVGameSettings* settings = MVGameSettings::main();
    MapWaypointDataList* route = settings ? settings->waypointDataList().get() : nullptr;
    if (!route) {
        log.Warning("no route in the game settings; the old record's progress is left as it is");
        return;
    }
    // Must stand before the route queries below, whose filters read passed checkpoints through
    // this source; the destructor restores it on every return path.
    ProgressOverride progress(record);

    const StageSaveData* winner = nullptr;
    int best = -1;
    for (const StageSaveData& stage : stages) {
        const int idx = route->GetWaypointIdx(stage.id());
        // Starting from -1 skips a stage whose index is -1. With index 4 at 0 stars and index 2 at
        // 3 stars, index 2 wins; on equal indices the earlier entry stays.
        if (idx > best && stage.scoreAchievement().num() > 0) {
            best = idx;
            winner = &stage;
        }
    }

    // Without a starred stage, progress starts at the first stage the route yields, and no
    // checkpoint is flagged.
    if (!winner) {
        auto first = route->GetFirst(true, true, WaypointTypeHelper::GetMask(WaypointType::Stage));
        if (first) {
            record.set_currentProgressID(first->id());
            record.set_highestProgressID(first->id());
        }
        return;
    }

    const std::string id = winner->id();
    record.set_currentProgressID(id);
    record.set_highestProgressID(id);
    record.set_canUnlockNextStage(true);
    const std::uint32_t checkpointMask = WaypointTypeHelper::GetMask(WaypointType::Checkpoint);
    // Each pass asks from the same stage id; the flag just added is visible to the next query
    // through the override.
    while (auto checkpoint = route->GetPrevWaypointData(id, true, true, checkpointMask)) {
        const int before = record.clearedCPList().FlagsCount();
        record.clearedCPList().AddFlag(checkpoint->id());
        // AddFlag left the count unchanged, so the same checkpoint could come back forever; stop
        // here.
        if (record.clearedCPList().FlagsCount() == before) break;
    }
}

}  // namespace morvella
