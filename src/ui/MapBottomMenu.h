#pragma once
// The bar at the bottom of the map: options, the leaderboard categories (online services
// only: network, account, rank store first) and the statistics printout. It does not show
// itself at start (the map's entry flow does); while a form it opened shows, the whole map's
// input is off. Its badge is on while a statistic's rank change has not been looked at.
//
//   {"type": "MapBottomMenu", "group": ".", "animator": ".", "_optionButton": "./Options",
//    "_rankingButton": "./Ranking", "_statisticsButton": "./Statistics",
//    "_rankingUpdateIcon": "./Ranking/Badge"}

#include "engine/routines/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "ui/AnimationMenu.h"

namespace morvella {

class MapBottomMenu : public AnimationMenu {
public:
    engine::Button* optionButton() const { return _optionButton.get(); }
    engine::Button* rankingButton() const { return _rankingButton.get(); }
    engine::Button* statisticsButton() const { return _statisticsButton.get(); }
    engine::SceneObject* rankingUpdateIcon() const { return _rankingUpdateIcon.get(); }

    /// The map's camera control, this bar, both menus and the pins, on or off at once.
    void MakeUIEnable(bool enable);
    void OnClickedOptionButton();
    void OnClickedRankingButton();
    void OnClickedStatisticsButton();
    engine::Routine ShowOptionFormProcess();
    engine::Routine ShowStatisticsFormProcess();
    engine::Routine ShowRankingFormProcess();

    void Reflect(engine::Reflector& r) override;

protected:
    /// In place of the menu's own: wires the buttons and sets the badge; shows nothing.
    void Start() override;

private:
    void ApplyBadge();

    engine::Ref<engine::Button> _optionButton;
    engine::Ref<engine::Button> _rankingButton;
    engine::Ref<engine::Button> _statisticsButton;
    engine::Ref<engine::SceneObject> _rankingUpdateIcon;
};

}  // namespace morvella
