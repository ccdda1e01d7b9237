/*
 * Gives the layout step of this visit: progress is laid out up to the highest waypoint held in the
 * save record.
 */
#include "map/MapForFirstTimeDirection.h"

#include "core/save/SaveDataStream.h"
#include "engine/scene/TypeRegistry.h"
#include "map/ProgressLayout.h"

namespace morvella {

MV_REGISTER_COMPONENT(MapForFirstTimeDirection);

void MapForFirstTimeDirection::PreSetup() {
    ProgressLayout::LayOutToHighest(SaveDataStream::TryGetOrLoadPlayerSaveData()->highestProgressID());
}

}  // namespace morvella
