/*
 * Writes a total from the player's save record into a text label once, when the component starts.
 */
#include "map/StarCounter.h"

#include <string>

#include "core/save/SaveDataStream.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(StarCounter);

void StarCounter::Reflect(engine::Reflector& r) {
    r("countLabel", _countLabel);
}

void StarCounter::Start() {
    engine::Text* label = _countLabel.get();
    // Without a label it leaves before the save is asked for, so nothing is loaded needlessly.
    if (!label) return;
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    label->set_text(std::to_string(data->stageSaveDataList().GetAllCollectionCount()));
}

}  // namespace morvella
