#pragma once
// The base of the stage and result cards: the selected waypoint's number and name, best score
// and star thresholds, the stars and coins already presented, then the notices of what changed
// since the card last showed (a pending best with stars or coins to tell, each new star, each
// new coin), a sound, a trigger and a real-time wait each, with the card locked meanwhile. The
// card waits until `isShown` is cleared; a card that never clears it never ends its show.
//
//   {"type": "StageSelectionForm", "_root": "./Root", "_animator": "./Root/Card",
//    "_stageNameLabel": "./Root/Card/Name", "_highScoreLabel": "./Root/Card/Best",
//    "_scoreAchivementLabels": ["./Root/Card/Star1", "./Root/Card/Star2", "./Root/Card/Star3"]}

#include <memory>
#include <string>
#include <vector>

#include "core/localization/TMPLocalizedText.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class MapWaypointData;
class StageSaveData;

class StageInfoForm : public BaseAnimationForm {
public:
    const std::shared_ptr<MapWaypointData>& selected() const { return _selected; }
    void set_selected(std::shared_ptr<MapWaypointData> waypoint) { _selected = std::move(waypoint); }
    bool isShown() const { return _isShown; }
    void set_isShown(bool shown) { _isShown = shown; }

    TMPLocalizedText* stageNameLabel() const { return _stageNameLabel.get(); }
    engine::Text* highScoreLabel() const { return _highScoreLabel.get(); }

    /// Takes the selected waypoint; no card without one.
    bool CheckIfShowable() override;
    /// Adds (and saves) a record for a stage that has none, then fills the card.
    void OnBeganToShow() override;
    engine::Routine Process() override;

    void SetUpStageNameAndHighScore(const MapWaypointData& selected);
    void SetUpAchivementNow(const MapWaypointData& selected);
    void SetStarCount(int starCount);
    void SetCoinCount(int coinCount);
    /// Stars or new coins to present; a pending best alone does not count.
    static bool CheckIfExistsNotification(const MapWaypointData& selected);
    /// Marks everything presented at once, then plays the notices.
    engine::Routine ShowNotification(const std::shared_ptr<MapWaypointData>& selected);

    void Reflect(engine::Reflector& r) override;

protected:
    /// The stage's record in the cached save, or null.
    static StageSaveData* EntryOf(const MapWaypointData& waypoint);

private:
    void Fire(const std::string& trigger);

    engine::Ref<TMPLocalizedText> _stageNameLabel;
    engine::Ref<engine::Text> _highScoreLabel;
    std::vector<engine::Ref<engine::Text>> _scoreAchivementLabels;
    std::string _scoreUpdateParamName = "Score Update";
    std::string _starCountParamName = "Star Count";
    std::string _applyStarCountParamName = "Apply Star Count";
    std::string _getStarParamName = "Get Star";
    std::string _coinCountParamName = "Coin Count";
    std::string _applyCoinCountParamName = "Apply Coin Count";
    std::string _getCoinParamName = "Get Coin";
    float _highScoreNotificationWait = 0.5f;
    float _getNewStarWait = 0.5f;
    float _getNewCoinWait = 0.5f;
    std::shared_ptr<MapWaypointData> _selected;
    bool _isShown = false;
};

}  // namespace morvella
