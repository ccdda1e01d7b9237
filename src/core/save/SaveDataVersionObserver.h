#pragma once
// Upgrades save records written by older versions. Records before 1.0.3 kept no map
// progress: it is derived from the stars of their stage entries, against the route of
// MVGameSettings::main(). The route's filters read the passed checkpoints of the record being
// upgraded, whether or not it is the cached one.

#include "core/save/PlayerSaveData.h"

namespace morvella {

class SaveDataVersionObserver {
public:
    /// Upgrades a record of version 1 or lower (logging so) and sets it to the latest version.
    static void Validate(PlayerSaveData& record);
    static bool CanNeedToUpdate(const PlayerSaveData& record) {
        return static_cast<int>(record.version()) < static_cast<int>(SaveDataVersion::v1_0_3);
    }
    /// Runs the upgrade without changing the version.
    static void UpdateToLatest(PlayerSaveData& record) { UpdateTo1_0_3(record); }
    static void UpdateTo1_0_3(PlayerSaveData& record);
};

}  // namespace morvella
