#pragma once
// The older stage card (nothing in the game shows it; the forms development scene does): the
// selected waypoint's number, name, best and thresholds with a canvas group it locks itself.
// With `_playNewCollectionDirection` off it shows the earned stars and coins at once; on, it
// shows the presented ones and plays the notices (a pending best on its own too), then saves.
// Play starts "Main" straight away; close ends the wait.
//
//   {"type": "StageSelectForm", "_root": "./Root", "_uiGroup": "./Root", "_playButton": "./Root/Play",
//    "_closeButton": "./Root/Close", "_playNewCollectionDirection": true}

#include <memory>
#include <string>
#include <vector>

#include "core/localization/TMPLocalizedText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class MapWaypointData;

class StageSelectForm : public BaseAnimationForm {
public:
    const std::shared_ptr<MapWaypointData>& selected() const { return _selected; }
    bool isShown() const { return _isShown; }
    bool playNewCollectionDirection() const { return _playNewCollectionDirection; }
    void set_playNewCollectionDirection(bool play) { _playNewCollectionDirection = play; }

    bool CheckIfShowable() override;
    void OnBeganToShow() override;
    engine::Routine Process() override;
    void OnClickedPlayButton();
    void OnClickedCloseButton() { _isShown = false; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void SetGroup(bool interactable);
    void SetCounts(int stars, int coins);
    void Notice(const std::string& sound, const std::string& trigger);
    engine::Routine ShowNotification();

    engine::Ref<engine::CanvasGroup> _uiGroup;
    engine::Ref<TMPLocalizedText> _stageNameLabel;
    engine::Ref<engine::Text> _highScoreLabel;
    std::vector<engine::Ref<engine::Text>> _scoreAchivementLabels;
    engine::Ref<engine::Button> _playButton;
    engine::Ref<engine::Button> _closeButton;
    std::string _scoreUpdateParamName = "Score Update";
    std::string _starCountParamName = "Star Count";
    std::string _applyStarCountParamName = "Apply Star Count";
    std::string _getStarParamName = "Get Star";
    std::string _coinCountParamName = "Coin Count";
    std::string _applyCoinCountParamName = "Apply Coin Count";
    std::string _getCoinParamName = "Get Coin";
    std::string _scoreUpdateSE = "New High Score";
    std::string _getStarSE = "Star Get";
    std::string _getCoinSE = "New Coin";
    float _scoreUpdateNotificationDelay = 0.5f;
    float _getNewStarDelay = 0.5f;
    float _getNewCoinDelay = 0.5f;
    bool _playNewCollectionDirection = true;
    std::shared_ptr<MapWaypointData> _selected;
    bool _isShown = false;
};

/// The older card under the name of a result notice; nothing of its own.
class ResultNotificationForm : public StageSelectForm {};

}  // namespace morvella
