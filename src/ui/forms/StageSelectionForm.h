#pragma once
// The map's stage card, opened by a tap on a stage pin: the stage card of `StageInfoForm` with
// a play button (the waypoint becomes the current progress and the stage starts once its rank
// record is ready), a ranking button with its badge, and close and background buttons.
//
//   {"type": "StageSelectionForm", "_root": "./Root", "_playButton": "./Root/Card/Play",
//    "_rankingButton": "./Root/Card/Ranking", "_closeButton": "./Root/Card/Close",
//    "_backgroundDetector": "./Root/Background", "_rankingUpdateIcon": "./Root/Card/Ranking/Badge"}

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "ui/forms/StageInfoForm.h"

namespace morvella {

class StageSelectionForm : public StageInfoForm {
public:
    engine::Button* playButton() const { return _playButton.get(); }
    engine::Button* rankingButton() const { return _rankingButton.get(); }
    engine::Button* closeButton() const { return _closeButton.get(); }
    engine::Button* backgroundDetector() const { return _backgroundDetector.get(); }
    engine::SceneObject* rankingUpdateIcon() const { return _rankingUpdateIcon.get(); }

    void OnBeganToShow() override;
    /// Locks the card for good and starts the stage; a refused scene change unlocks it.
    void OnClickedPlayButton();
    /// Clears the stage record's badge, then opens its leaderboard.
    void OnClickedRankingButton();
    void OnClickedCloseButton() { set_isShown(false); }
    /// Online services, network, account, rank store, then the stage leaderboard; the card is
    /// usable again on every way out.
    engine::Routine ShowRankingForm();

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::Button> _playButton;
    engine::Ref<engine::Button> _rankingButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundDetector;
    engine::Ref<engine::SceneObject> _rankingUpdateIcon;
};

}  // namespace morvella
