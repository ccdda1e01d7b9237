#pragma once
// The leaderboard of one statistic category, opened from the category list: the player's own
// row, then the top 100. Its close button leaves the list with it; its category button goes
// back to the list, which stays open. The exit chosen last keeps its hide trigger and delay.
//
//   {"type": "UniqueRankingForm", "_icon": "./Root/Panel/Icon", "_titleLabel": "./Root/Panel/Title",
//    "_closeButton": "./Root/Panel/Close", "_categoryButon": "./Root/Panel/Categories", ...}

#include <memory>
#include <string>

#include "core/localization/TMPLocalizedText.h"
#include "core/stats/StatSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/forms/BaseRankingForm.h"

namespace morvella {

class RankingColumnForm;

class UniqueRankingForm : public BaseRankingForm {
public:
    /// Null is ignored; else the statistic, its icon and its title.
    void SetStatSettings(const std::shared_ptr<StatSettings>& settings);
    void SetColumnForm(RankingColumnForm* form) { _columnForm = form; }
    engine::Routine ShowSelfRankingItem();
    void OnClickedCloseButton();
    void OnReturnedToCategory();

    bool CheckIfShowable() override;
    engine::Routine Process() override;
    void OnBeganToHide() override;

    const std::shared_ptr<StatSettings>& statSettings() const { return _statSettings; }
    RankingColumnForm* columnForm() const { return _columnForm.get(); }
    bool isShowing() const { return _isShowing; }
    engine::Button* closeButton() const { return _closeButton.get(); }
    engine::Button* categoryButton() const { return _categoryButon.get(); }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    virtual void SetAnimatorBool(const std::string& name, bool value);

private:
    engine::Ref<engine::Image> _icon;
    engine::Ref<TMPLocalizedText> _titleLabel;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _categoryButon;
    std::string _buttonEnableAnimBool = "Button_Enable";
    std::string _gotoCategoriesTriggerName = "Go to Category";
    float _gotoCategoriesDelay = 0.5f;
    std::string _directlyReturnToMapTriggerName = "Hide";
    float _directlyReturnToMapDelay = 0.5f;
    engine::Ref<RankingColumnForm> _columnForm;
    bool _isShowing = false;
    std::shared_ptr<StatSettings> _statSettings;
    bool _hideWithParent = false;
};

}  // namespace morvella
