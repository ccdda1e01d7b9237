#pragma once
// The dialog that tells of a rank change on coming back to the map: a rise (old and new rank),
// a first entry (the rank) or a better tier step (its bound), for a statistic (its ticket) or
// a stage (its name and number). Each instance is reused; what one notice set stays until the
// next sets it again.
//
//   {"type": "NotificationUpForm", "_updateUI": "./Root/Panel/Update", "_rankInUI": "./Root/Panel/RankIn",
//    "_updateTierUI": "./Root/Panel/Tier", "_button": "./Root/Panel/OK", "_titleLabel": "./Root/Panel/Title", ...}
//
// The map's entry flow, per record of NotificationStatDataStore::GetDataToNeedNotification():
//   form = record.mapWaypointData ? holder->GetStageRankNotificationForm() : holder->GetNotificationUpForm();
//   record.mapWaypointData ? form->SetMapWaypintData(record.mapWaypointData) : form->SetStatSettings(record.settings);
//   form->SetInfo(record.notificationType, record.prevPosition, record.position);
//   co_await the form's Show() run on the caller; then the store's TurnNotificationTypeToNone().

#include <cstdint>
#include <memory>
#include <vector>

#include "core/localization/TMPLocalizedText.h"
#include "core/stats/StatSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "online/BaseNotificationStatDataStore.h"
#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class MapWaypointData;

class NotificationUpForm : public BaseAnimationForm {
public:
    using NotificationType = NotificationStatData::NotificationType;

    /// A statistic's notice: its ticket replaces the one shown.
    void SetStatSettings(const std::shared_ptr<StatSettings>& settings);
    /// A stage's notice: its name, and its number from its statistic's name. Without a stage
    /// statistic the number labels are emptied, with one warning.
    void SetMapWaypintData(const std::shared_ptr<MapWaypointData>& data);
    /// Shows the kind's group with its title and ranks; positions are 0-based.
    void SetInfo(NotificationType type, std::int32_t prev, std::int32_t current);
    void OnClickedButton() { _isWaiting = false; }

    engine::Routine Process() override;

    bool isWaiting() const { return _isWaiting; }
    bool isStageStat() const { return _isStageStat; }
    engine::SceneObject* updateUI() const { return _updateUI.get(); }
    engine::SceneObject* rankInUI() const { return _rankInUI.get(); }
    engine::SceneObject* updateTierUI() const { return _updateTierUI.get(); }
    engine::Button* button() const { return _button.get(); }
    TMPLocalizedText* titleLabel() const { return _titleLabel.get(); }
    TMPLocalizedText* prevRankLabel() const { return _prevRankLabel.get(); }
    TMPLocalizedText* currentRankLabel() const { return _currentRankLabel.get(); }
    TMPLocalizedText* currentRankLabelRankIn() const { return _currentRankLabel_RankIn.get(); }
    TMPLocalizedText* currentRankLabelUpdateTier() const { return _currentRankLabel_UpdateTier.get(); }
    engine::Transform* ticketParent() const { return _ticketParent.get(); }
    TMPLocalizedText* stageNameLabel() const { return _stageNameLabel.get(); }
    const std::vector<engine::Ref<engine::Text>>& stageNumberLabels() const { return _stageNumberLabels; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::SceneObject> _updateUI;
    engine::Ref<engine::SceneObject> _rankInUI;
    engine::Ref<engine::SceneObject> _updateTierUI;
    engine::Ref<engine::Button> _button;
    engine::Ref<TMPLocalizedText> _titleLabel;
    engine::Ref<TMPLocalizedText> _prevRankLabel;
    engine::Ref<TMPLocalizedText> _currentRankLabel;
    engine::Ref<TMPLocalizedText> _currentRankLabel_RankIn;
    engine::Ref<TMPLocalizedText> _currentRankLabel_UpdateTier;
    engine::Ref<engine::Transform> _ticketParent;
    engine::Ref<TMPLocalizedText> _stageNameLabel;
    std::vector<engine::Ref<engine::Text>> _stageNumberLabels;
    bool _isWaiting = false;
    bool _isStageStat = false;
};

}  // namespace morvella
