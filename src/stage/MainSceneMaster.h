#pragma once
// Shared references of the stage scene: the starting position, the player's controller and
// the hoop combo.
//
//   {"type": "MainSceneMaster", "_startingPosition": "Start", "_playerController": "Chain", "_hoopComboScore": "Score"}

#include "core/singletons/Singleton.h"
#include "engine/scene/Object.h"

namespace morvella {

class StartingPosition;
class MVControllerBase;
class HoopComboScore;

class MainSceneMaster : public Global::Singleton<MainSceneMaster> {
public:
    StartingPosition* startingPosition() const;
    MVControllerBase* playerController() const;
    HoopComboScore* hoopComboScore() const;

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<StartingPosition> _startingPosition;
    engine::Ref<MVControllerBase> _playerController;
    engine::Ref<HoopComboScore> _hoopComboScore;
};

}  // namespace morvella
