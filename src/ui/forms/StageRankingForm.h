#pragma once
// The leaderboard of one stage, opened from its card: the board through the server function
// that leaves out marked players, with the player's own row ("-", the saved name, "-" until a
// reply puts the player on it).
//
//   {"type": "StageRankingForm", "_titleLabel": "./Root/Panel/Title", "_closeButton": "./Root/Panel/Close", ...}

#include <memory>
#include <string>

#include "core/localization/TMPLocalizedText.h"
#include "engine/ui/Button.h"
#include "ui/forms/BaseRankingForm.h"

namespace morvella {

class MapWaypointData;

class StageRankingForm : public BaseRankingForm {
public:
    /// Null is ignored; else the stage and its title.
    void SetWaypointData(const std::shared_ptr<MapWaypointData>& data);
    void OnClickedCloseButton() { _isShowing = false; }

    /// Online services on, a waypoint with a stage statistic, logged in.
    bool CheckIfShowable() override;
    void OnBeganToShow() override;
    engine::Routine Process() override;
    void OnBeganToHide() override { _waypointData.reset(); }

    const std::shared_ptr<MapWaypointData>& waypointData() const { return _waypointData; }
    bool isShowing() const { return _isShowing; }
    engine::Button* closeButton() const { return _closeButton.get(); }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<TMPLocalizedText> _titleLabel;
    engine::Ref<engine::Button> _closeButton;
    std::string _boolToSetButton = "Button_Enable";
    std::shared_ptr<MapWaypointData> _waypointData;
    bool _isShowing = false;
};

}  // namespace morvella
