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

namespace morvella {

/// What triggers in the level count to send a request.
enum class UIEventTrigger : int { Connection = 0, HitOnObstacle = 1, GoThroughHoop = 2, GetItem = 3 };

class UIEventRequesthelper {
public:
    /// True for the six tutorials between the markers.
    static constexpr bool IsTutorialEvent(UIEventRequest request) {
        return request > UIEventRequest::TutorialEvent_Start && request < UIEventRequest::TutorialEvent_End;
    }
    /// The tutorial panel's index (TutorialKind) of a tutorial request.
    static constexpr int GetIndexInTutorial(UIEventRequest request) { return static_cast<int>(request) - 1; }
};

}  // namespace morvella
