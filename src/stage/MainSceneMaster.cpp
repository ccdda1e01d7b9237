/*
 * Ties three scene references to their data keys and hands them out as plain pointers.
 */
#include "stage/MainSceneMaster.h"

#include "chain/MVControllerBase.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/levels/StartingPosition.h"
#include "stage/scoring/HoopComboScore.h"

namespace morvella {

MV_REGISTER_COMPONENT(MainSceneMaster);

// This and the two getters below return null when the scene sets no such reference, so callers
// must check before use.
StartingPosition* MainSceneMaster::startingPosition() const {
    return _startingPosition.get();
}
MVControllerBase* MainSceneMaster::playerController() const {
    return _playerController.get();
}
HoopComboScore* MainSceneMaster::hoopComboScore() const {
    return _hoopComboScore.get();
}

void MainSceneMaster::Reflect(engine::Reflector& r) {
    // The keys carry the leading underscore, and scene data must spell them the same way.
    r("_startingPosition", _startingPosition)("_playerController", _playerController)("_hoopComboScore",
                                                                                      _hoopComboScore);
}

}  // namespace morvella
