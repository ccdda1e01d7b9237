/*
 * Fills a rank-change dialog and holds its show open until the button is clicked. SetStatSettings
 * or SetMapWaypintData comes before SetInfo, because each sets _isStageStat, which SetInfo reads
 * to pick the tier table. SetInfo then turns on the group for the kind of notice and writes the
 * ranks into that group's labels. Process checks _isWaiting once a frame, and the button's handler
 * clears it.
 */
#include "ui/forms/NotificationUpForm.h"

#include <string>

#include "core/helpers/MVGlobalExtensions.h"
#include "core/helpers/MVGlobalUtility.h"
#include "core/settings/MVGameSettings.h"
#include "core/settings/MVLocalizationSettings.h"
#include "engine/core/Log.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Template.h"
#include "map/MapWaypointData.h"
#include "online/RankTier.h"

namespace morvella {
namespace {

const engine::Logger log{"ranking"};

// The number goes in as insertion text, which leaves the wording to the label's localization.
// ApplySelf comes last so that it works with both values just set.
void SetRank(TMPLocalizedText* label, std::int64_t rank) {
    if (!label) return;
    label->set_enableInsertion(true);
    label->set_insertionText(std::to_string(rank));
    label->ApplySelf();
}

void SetActive(engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Removes the prefix wherever it stands, not just at the front: "Stage_12" gives "12" and
// "Stage_1Stage_2" also gives "12". The search resumes at the point of the erase, so a prefix
// formed across that point stays: "StaStage_ge_5" gives "Stage_5". A name without it comes back
// unchanged.
std::string WithoutStagePrefix(std::string name) {
    static constexpr std::string_view kPrefix = "Stage_";
    for (std::size_t at = name.find(kPrefix); at != std::string::npos; at = name.find(kPrefix, at))
        name.erase(at, kPrefix.size());
    return name;
}

}  // namespace

void NotificationUpForm::Reflect(engine::Reflector& r) {
    BaseAnimationForm::Reflect(r);
    r("_updateUI", _updateUI)("_rankInUI", _rankInUI)("_updateTierUI", _updateTierUI)("_button", _button)(
        "_titleLabel", _titleLabel)("_prevRankLabel", _prevRankLabel)("_currentRankLabel", _currentRankLabel)(
        "_currentRankLabel_RankIn", _currentRankLabel_RankIn)(
        "_currentRankLabel_UpdateTier", _currentRankLabel_UpdateTier)("_ticketParent", _ticketParent)(
        "_stageNameLabel", _stageNameLabel)("_stageNumberLabels", _stageNumberLabels);
}

void NotificationUpForm::Start() {
    BaseAnimationForm::Start();
    MVGlobalExtensions::E_AddClickListener(_button.get(), this, &NotificationUpForm::OnClickedButton);
}

void NotificationUpForm::SetStatSettings(const std::shared_ptr<StatSettings>& settings) {
    engine::Transform* parent = _ticketParent.get();
    // The old ticket goes before the checks, so null settings or a missing template leave the
    // parent empty instead of showing the last notice's ticket.
    MVGlobalUtility::DestroyChildrenImmidiate(parent);
    if (parent && settings && settings->displayUITemplate)
        engine::Instantiate(settings->displayUITemplate, parent);
    _isStageStat = false;
}

void NotificationUpForm::SetMapWaypintData(const std::shared_ptr<MapWaypointData>& data) {
    // Returns before anything is touched, so the labels and _isStageStat keep the values of the
    // notice before.
    if (!data) return;
    if (TMPLocalizedText* name = _stageNameLabel.get()) name->SetLocalizationKey(data->displayNameKey());
    // Stays empty without a statistic, and the loop below still writes it, which wipes the number
    // of the stage shown earlier.
    std::string number;
    if (data->statSettings())
        number = WithoutStagePrefix(data->statSettings()->playFabStatName);
    else
        log.Warning("The stage {} has no statistic; its notice shows no number", data->id());
    for (const engine::Ref<engine::Text>& label : _stageNumberLabels)
        if (engine::Text* text = label.get()) text->set_text(number);
    _isStageStat = true;
}

void NotificationUpForm::SetInfo(NotificationType type, std::int32_t prev, std::int32_t current) {
    const MVGameSettings* settings = MVGameSettings::main();
    // Null when the settings are missing. The title then keeps its last text, while the groups and
    // ranks are still set.
    const MVLocalizationSettings* keys = settings ? settings->mvLocalizationSettings().get() : nullptr;
    TMPLocalizedText* title = _titleLabel.get();
    // All three groups go off first, since a reused form may still have the last one on. A type
    // with no case below leaves them all off.
    SetActive(_updateUI.get(), false);
    SetActive(_rankInUI.get(), false);
    SetActive(_updateTierUI.get(), false);
    switch (type) {
        case NotificationType::Update:
            SetActive(_updateUI.get(), true);
            if (title && keys) title->SetLocalizationKey(keys->rankUp());
            // Positions start at 0 and ranks at 1, so prev 4 and current 2 read as 5 and 3.
            // Widening before the addition keeps the largest 32-bit position from overflowing.
            SetRank(_prevRankLabel.get(), static_cast<std::int64_t>(prev) + 1);
            SetRank(_currentRankLabel.get(), static_cast<std::int64_t>(current) + 1);
            break;
        case NotificationType::updateAtFirstTime:
            SetActive(_rankInUI.get(), true);
            if (title && keys) title->SetLocalizationKey(keys->rankIn());
            SetRank(_currentRankLabel_RankIn.get(), static_cast<std::int64_t>(current) + 1);
            break;
        case NotificationType::UpdateTier: {
            SetActive(_updateTierUI.get(), true);
            if (title && keys) title->SetLocalizationKey(keys->rankIn());
            const StatNotificationSettings* tiers =
                settings ? settings->statNotificationSettings().get() : nullptr;
            // Without notification settings the built-in table serves both kinds of notice.
            // Otherwise a stage and a statistic each have their own table.
            const StatNotificationSettings::Table& table = !tiers ? StatNotificationSettings::BuiltInTable()
                                                           : _isStageStat ? tiers->stageRankTierSettings()
                                                                          : tiers->uniqueRankTierSettings();
            // Going from position to tier and back replaces the exact position with the value that
            // stands for its tier. Both calls must use the same table, and the result is shown
            // without the 1 added in the other cases.
            SetRank(_currentRankLabel_UpdateTier.get(),
                    RankTier::ToPosition(RankTier::FromPosition(current, table), table));
            break;
        }
        default:
            break;
    }
}

engine::Routine NotificationUpForm::Process() {
    // Set again at each run, because the click that ended the last notice left it false and the
    // loop would end at once.
    _isWaiting = true;
    while (_isWaiting) co_await engine::NextFrame{};
}

}  // namespace morvella
