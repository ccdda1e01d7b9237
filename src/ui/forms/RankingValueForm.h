#pragma once
// The older twin of the category leaderboard, kept in both form holders' slots: the top of
// one statistic's board, closed by its button. Nothing in the game shows it.
//
//   {"type": "RankingValueForm", "_closeButton": "./Root/Panel/Close", ...}

#include <memory>

#include "core/stats/StatSettings.h"
#include "engine/ui/Button.h"
#include "ui/forms/BaseRankingForm.h"

namespace morvella {

class RankingValueForm : public BaseRankingForm {
public:
    void SetStatSettings(const std::shared_ptr<StatSettings>& settings) { _statSettings = settings; }
    void OnClickedCloseButton() { _isShowing = false; }

    bool CheckIfShowable() override { return _statSettings != nullptr; }
    engine::Routine Process() override;

    bool isShowing() const { return _isShowing; }
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::Button> _closeButton;
    std::shared_ptr<StatSettings> _statSettings;
    bool _isShowing = false;
};

}  // namespace morvella
