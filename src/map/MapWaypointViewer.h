#pragma once
// The look of a main pin: the decoration's show, hide and zoom, and on its main animator the
// star count ("Star", then the "Star_Get" trigger), the coin mark ("Coin_Comp") and the
// new-waypoint badge ("StagePinEffect"); a checkpoint's required coins go to `starCountLabel`.
//
//   {"type": "MapWaypointViewer", "rootViewer": "Root", "animator": "Root", "starCountLabel": "Root/Count"}

#include "engine/ui/Text.h"
#include "map/SimpleMapWaypointViewer.h"

namespace morvella {

class MapWaypointViewer : public SimpleMapWaypointViewer {
public:
    void SetStarCount(int count) override;
    void SetCoinState(bool flag) override;
    void SetCheckpointRequired(int count) override;
    void SetNewWaypointMode(bool flag) override;

    engine::Text* starCountLabel() const { return _starCountLabel.get(); }

    void Reflect(engine::Reflector& r) override;

private:
    std::string _starCountParamName = "Star";
    std::string _applyStarCountParamName = "Star_Get";
    std::string _coinStateParamName = "Coin_Comp";
    std::string _newWaypointEffectParamName = "StagePinEffect";
    engine::Ref<engine::Text> _label;
    engine::Ref<engine::Text> _starCountLabel;
};

}  // namespace morvella
