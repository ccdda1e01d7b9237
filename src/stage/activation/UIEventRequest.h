#pragma once
// What a tutorial trigger asks the stage HUD to show: the tutorials sit strictly between the
// start and end markers.

namespace morvella {

enum class UIEventRequest : int {
    TutorialEvent_Start = 0,
    ShowMoveTutorial = 1,
    ShowConnectionTutorial = 2,
    ShowItemTutorial = 3,
    ShowFlickTutorial = 4,
    ShowComboTutorial = 5,
    ShowObstacleTutorial = 6,
    TutorialEvent_End = 7,
};

}  // namespace morvella
