#pragma once
// The leaderboards' category list: one column per enabled statistic, made once when the form
// starts, each with a badge while its rank change is unseen. A click clears the badge and
// opens the category's leaderboard over the list (the list not interactable meanwhile); an
// arrow hints at more columns above while the list is scrolled down.
//
//   {"type": "RankingColumnForm", "_closeButton": "./Root/Panel/Close", "_scrollRect": "./Root/Panel/Scroll",
//    "_columnParent": "./Root/Panel/Scroll/Viewport/Content", "_uniqueRankingForm": "Map Forms/Category Ranking"}

#include <memory>
#include <string>
#include <vector>

#include "core/stats/StatSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "ui/RankingColumn.h"
#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class UniqueRankingForm;

class RankingColumnForm : public BaseAnimationForm {
public:
    struct RankingSettingsAndColumn {
        std::shared_ptr<StatSettings> settings;
        engine::Ref<RankingColumn> column;
    };

    void CreateRankingColumns();
    /// Each column whose statistic has a rank record shows its badge exactly while the record
    /// needs confirming; a column without a record keeps its badge.
    void UpdateNotification();
    void OnClickedColumnButton(const std::shared_ptr<StatSettings>& settings);
    engine::Routine ShowRankingValueProcess(const std::shared_ptr<StatSettings>& settings);
    /// `position`: the vertical normalized position, 1 at the top.
    void OnScrollValueChanged(float position);
    void OnClickedCloseButton() { _isShowing = false; }
    /// Leaves together with a category leaderboard.
    void MakeHidden();
    void ComeBackFromValue();

    void OnBeganToShow() override { UpdateNotification(); }
    engine::Routine Process() override;

    const std::vector<RankingSettingsAndColumn>& columns() const { return _columns; }
    bool isShowing() const { return _isShowing; }
    bool isShowingArrow() const { return _isShowingArrow; }
    engine::Button* closeButton() const { return _closeButton.get(); }
    UniqueRankingForm* uniqueRankingForm() const { return _uniqueRankingForm.get(); }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    virtual void SetAnimatorTrigger(const std::string& name);
    virtual void SetAnimatorBool(const std::string& name, bool value);

private:
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::ScrollRect> _scrollRect;
    std::string _goToRankingParanName = "Go to Ranking";
    std::string _makeHiddenTriggerName = "MakeHidden";
    std::string _showArrowTriggerName = "Show Arrow";
    std::string _hideArrowTriggerName = "Hide Arrow";
    engine::Ref<engine::Transform> _columnParent;
    engine::Ref<UniqueRankingForm> _uniqueRankingForm;
    bool _isShowing = false;
    bool _isShowingArrow = false;
    std::vector<RankingSettingsAndColumn> _columns;
    engine::RoutineHandle _opening;
};

}  // namespace morvella
