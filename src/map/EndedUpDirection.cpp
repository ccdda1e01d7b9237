/*
 * Reads the highest and current progress IDs from the player save and hands them to the shared
 * layout; Play stays the inherited one.
 */
#include "map/EndedUpDirection.h"

#include "core/save/SaveDataStream.h"
#include "engine/scene/TypeRegistry.h"
#include "map/ProgressLayout.h"

namespace morvella {

MV_REGISTER_COMPONENT(EndedUpDirection);

void EndedUpDirection::PreSetup() {
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    ProgressLayout::LayOutFinishedRoute(data->highestProgressID(), data->currentProgressID());
}

}  // namespace morvella
