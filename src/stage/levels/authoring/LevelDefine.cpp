/*
 * Translates between kind index and name by position in `objectTypes`: 4 gives "Obstacle" and
 * "Obstacle" gives 4, so reordering the array changes both directions.
 */
#include "stage/levels/authoring/LevelDefine.h"

namespace morvella {

const char* LevelDefine::Idx2Type(int idx) {
    if (idx < 0 || idx >= static_cast<int>(objectTypes.size())) return nullptr;
    return objectTypes[static_cast<size_t>(idx)];
}

int LevelDefine::Type2Idx(std::string_view type) {
    for (size_t i = 0; i < objectTypes.size(); ++i)
        if (type == objectTypes[i]) return static_cast<int>(i);
    return -1;
}

}  // namespace morvella
