#pragma once
// The first character hangs at the start and the stage waits for the first tap; that tap
// blows the whistle, releases the character and enters the in-air state.
//
//   {"type": "PickedUp_v2"}

#include "engine/routines/Routine.h"
#include "stage/states/BaseGameStateObject.h"

namespace morvella {

class PickedUp_v2 : public BaseGameStateObject {
public:
    void OnEnter(GameMain& gameMain) override;

private:
    static engine::Routine StartRoutine(const engine::Ref<GameMain>& gameMain);
};

}  // namespace morvella
