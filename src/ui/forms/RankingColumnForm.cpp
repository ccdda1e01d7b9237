/*
 * Builds a list of ranking columns from the enabled statistics and opens a board for the one that
 * is clicked. CreateRankingColumns fills _columns, which UpdateNotification and the click handler
 * use to find the column of a statistic. A click starts ShowRankingValueProcess, which checks the
 * network, prepares the board and waits for its show. The animator flag named by
 * _goToRankingParanName is on while the board is open, and both ComeBackFromValue and the end of
 * Process turn it off.
 */
#include "ui/forms/RankingColumnForm.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "core/helpers/MVGlobalUtility.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Log.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Template.h"
#include "online/BaseNotificationStatDataStore.h"
#include "online/BasePlayFabHelper.h"
#include "startup/WaitForRoutine.h"
#include "ui/forms/UniqueRankingForm.h"

namespace morvella {
namespace {

const engine::Logger log{"ranking"};

// Returns the store's pointer so that a click can clear needConfirm through it. Null without a
// store, and callers also allow for a statistic that has no record.
NotificationStatData* RecordOf(const StatSettings& settings) {
    BaseNotificationStatDataStore* store = BaseNotificationStatDataStore::instance();
    return store ? store->GetStatData(settings.statType) : nullptr;
}

}  // namespace

void RankingColumnForm::Reflect(engine::Reflector& r) {
    BaseAnimationForm::Reflect(r);
    r("_closeButton", _closeButton)("_scrollRect", _scrollRect)(
        "_goToRankingParanName", _goToRankingParanName)("_makeHiddenTriggerName", _makeHiddenTriggerName)(
        "_showArrowTriggerName", _showArrowTriggerName)("_hideArrowTriggerName", _hideArrowTriggerName)(
        "_columnParent", _columnParent)("_uniqueRankingForm", _uniqueRankingForm);
}

void RankingColumnForm::Start() {
    BaseAnimationForm::Start();
    MVGlobalExtensions::E_AddClickListener(_closeButton.get(), this,
                                           &RankingColumnForm::OnClickedCloseButton);
    if (engine::ScrollRect* scroll = _scrollRect.get()) {
        // The listener is not bound to the form's lifetime as the subscriptions with AddTo are, so
        // it holds a Ref and does nothing once the form is gone.
        engine::Ref<RankingColumnForm> self(this);
        scroll->onValueChanged().AddListener([self](const engine::Vector2& position) {
            if (RankingColumnForm* form = self.get()) form->OnScrollValueChanged(position.y);
        });
    }
    CreateRankingColumns();
}

void RankingColumnForm::SetAnimatorTrigger(const std::string& name) {
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger(name);
}

void RankingColumnForm::SetAnimatorBool(const std::string& name, bool value) {
    if (engine::Animator* animator = _animator.get()) animator->SetBool(name, value);
}

void RankingColumnForm::CreateRankingColumns() {
    engine::Transform* parent = _columnParent.get();
    // Old columns go before the checks, so a second call rebuilds the list without duplicates, and
    // missing settings leave it empty instead of outdated.
    MVGlobalUtility::DestroyChildrenImmidiate(parent);
    _columns.clear();
    const MVGameSettings* settings = MVGameSettings::main();
    if (!parent || !settings || !settings->statSettingsList()) return;
    for (const std::shared_ptr<StatSettings>& entry : settings->statSettingsList()->GetAll()) {
        if (!entry || !entry->enabled) continue;
        engine::SceneObject* made =
            entry->displayUITemplate ? engine::Instantiate(entry->displayUITemplate, parent) : nullptr;
        // A missing template and a template without a RankingColumn both end as null here and
        // share the warning below. Disabled entries were passed over in silence.
        RankingColumn* column = made ? made->GetComponent<RankingColumn>() : nullptr;
        if (!column) {
            log.Warning("The statistic {} has no column template with a RankingColumn",
                        entry->playFabStatName);
            continue;
        }
        column->set_statSettings(entry);
        // AddTo(column) ends the subscription with its column, so a rebuild leaves no old ones
        // behind. The Ref covers the other case, a column that outlives the form.
        engine::Ref<RankingColumnForm> self(this);
        column->observableOnClicked()
            .Subscribe([self](const std::shared_ptr<StatSettings>& clicked) {
                if (RankingColumnForm* form = self.get()) form->OnClickedColumnButton(clicked);
            })
            .AddTo(column);
        _columns.push_back({entry, column});
    }
}

void RankingColumnForm::UpdateNotification() {
    for (const RankingSettingsAndColumn& entry : _columns) {
        RankingColumn* column = entry.column.get();
        const NotificationStatData* record = entry.settings ? RecordOf(*entry.settings) : nullptr;
        // A statistic without a record is left alone, so its column keeps the mark it has.
        if (column && record) column->SetNotification(record->needConfirm);
    }
}

void RankingColumnForm::OnClickedColumnButton(const std::shared_ptr<StatSettings>& settings) {
    if (!settings) return;
    _opening = StartRoutine(ShowRankingValueProcess(settings));
    NotificationStatData* record = RecordOf(*settings);
    if (!record) return;
    record->needConfirm = false;
    for (const RankingSettingsAndColumn& entry : _columns) {
        // Compares the statistic's type and not the pointer, so another settings object for the
        // same statistic still finds the column. The first match ends the search.
        if (!entry.settings || entry.settings->statType != settings->statType) continue;
        if (RankingColumn* column = entry.column.get()) column->SetNotification(false);
        break;
    }
}

engine::Routine RankingColumnForm::ShowRankingValueProcess(const std::shared_ptr<StatSettings>& settingsIn) {
    // A coroutine keeps a reference parameter as a reference, and the caller's pointer may be gone
    // after the first wait. This copy in the routine's frame keeps the settings alive until the
    // board is prepared.
    const std::shared_ptr<StatSettings> settings = settingsIn;
    SetInteractable(false);
    // Starts as false, so having no helper counts as no connection. The callback writes to it by
    // reference, which holds because the frame lives on while the check is awaited.
    bool connected = false;
    const BasePlayFabHelper::NetworkCallback answered = [&connected](bool ok) { connected = ok; };
    if (BasePlayFabHelper* helper = BasePlayFabHelper::instance())
        co_await WaitForRoutine(StartRoutine(helper->ProcessCheckNetworkConnection(answered)));
    // The scene's category board, when none was set.
    if (!_uniqueRankingForm) _uniqueRankingForm = engine::FindFirstObjectOfType<UniqueRankingForm>();
    // Read after the network wait, so a board destroyed in the meantime is seen as null here.
    UniqueRankingForm* board = _uniqueRankingForm.get();
    if (!connected || !board) {
        // This exit skips the unlock at the end, so it has to give the input back itself.
        SetInteractable(true);
        co_return;
    }
    // The board gets its statistic and drops its old rows before Show, so that a previous ranking
    // is not on view when it opens. It also receives this form, the one that ComeBackFromValue
    // belongs to.
    board->SetStatSettings(settings);
    board->HideRankingItems();
    board->SetColumnForm(this);
    SetAnimatorBool(_goToRankingParanName, true);
    co_await WaitForRoutine(StartRoutine(board->Show()));
    SetInteractable(true);
}

// Acts only when the position crosses 0.1, because scrolling reports many values and each would
// otherwise set a trigger again. The positions 0.5, 0.3 and 0.05 give one show and one hide
// trigger, and exactly 0.1f counts as the hiding side.
void RankingColumnForm::OnScrollValueChanged(float position) {
    if (position > 0.1f && !_isShowingArrow) {
        SetAnimatorTrigger(_showArrowTriggerName);
        _isShowingArrow = true;
    } else if (position <= 0.1f && _isShowingArrow) {
        SetAnimatorTrigger(_hideArrowTriggerName);
        _isShowingArrow = false;
    }
}

engine::Routine RankingColumnForm::Process() {
    _isShowing = true;
    while (_isShowing) co_await engine::NextFrame{};
    // Resets the flag on the way out, so that the list and not the board comes up the next time.
    SetAnimatorBool(_goToRankingParanName, false);
}

// Ends the show without the close button: the trigger starts the animation, and the cleared flag
// lets Process finish and reset the board's animator flag.
void RankingColumnForm::MakeHidden() {
    SetAnimatorTrigger(_makeHiddenTriggerName);
    _isShowing = false;
}

// Changes the animator alone. Input comes back separately, when the board's Show ends in
// ShowRankingValueProcess.
void RankingColumnForm::ComeBackFromValue() {
    SetAnimatorBool(_goToRankingParanName, false);
}

}  // namespace morvella
