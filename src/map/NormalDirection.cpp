/*
 * Prepares the map from saved progress. The camera moves only when the saved current id is found,
 * whereas the route is laid out to the highest id either way.
 */
#include "map/NormalDirection.h"

#include "core/save/SaveDataStream.h"
#include "engine/scene/TypeRegistry.h"
#include "map/ProgressLayout.h"

namespace morvella {

MV_REGISTER_COMPONENT(NormalDirection);

void NormalDirection::PreSetup() {
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    if (ProgressLayout::FindSaved(data->currentProgressID(), "current"))
        ProgressLayout::PlaceCameraAt(data->currentProgressID());
    ProgressLayout::LayOutToHighest(data->highestProgressID());
}

}  // namespace morvella
