/*
 * Shows the rankings of one statistic, then waits for one of two exits. SetStatSettings has to
 * come before the show, since CheckIfShowable refuses without a statistic and both loads take its
 * name. Process loads the player's own row, then the top rows, and after that sets the animator's
 * button bool and waits on _isShowing. Each exit picks its hide trigger and delay before clearing
 * that flag, and _hideWithParent tells the end of Process whether the column list has to come
 * back.
 */
#include "ui/forms/UniqueRankingForm.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "core/save/SaveDataStream.h"
#include "engine/scene/ReflectIO.h"
#include "online/BaseNotificationStatDataStore.h"
#include "startup/WaitForRoutine.h"
#include "ui/forms/RankingColumnForm.h"

namespace morvella {

void UniqueRankingForm::Reflect(engine::Reflector& r) {
    BaseRankingForm::Reflect(r);
    r("_icon", _icon)("_titleLabel", _titleLabel)("_closeButton", _closeButton)(
        "_categoryButon", _categoryButon)("_buttonEnableAnimBool", _buttonEnableAnimBool)(
        "_gotoCategoriesTriggerName", _gotoCategoriesTriggerName)(
        "_gotoCategoriesDelay", _gotoCategoriesDelay)("_directlyReturnToMapTriggerName",
                                                      _directlyReturnToMapTriggerName)(
        "_directlyReturnToMapDelay", _directlyReturnToMapDelay)("_columnForm", _columnForm);
}

void UniqueRankingForm::Start() {
    BaseRankingForm::Start();
    MVGlobalExtensions::E_AddClickListener(_closeButton.get(), this,
                                           &UniqueRankingForm::OnClickedCloseButton);
    MVGlobalExtensions::E_AddClickListener(_categoryButon.get(), this,
                                           &UniqueRankingForm::OnReturnedToCategory);
}

void UniqueRankingForm::SetAnimatorBool(const std::string& name, bool value) {
    if (engine::Animator* animator = _animator.get()) animator->SetBool(name, value);
}

void UniqueRankingForm::SetStatSettings(const std::shared_ptr<StatSettings>& settings) {
    if (!settings) return;
    _statSettings = settings;
    if (engine::Image* icon = _icon.get()) icon->set_sprite(settings->whiteIcon);
    if (TMPLocalizedText* title = _titleLabel.get())
        title->SetLocalizationKey(settings->displayNameLocalizationKey);
}

bool UniqueRankingForm::CheckIfShowable() {
    BasePlayFabHelper* helper = Helper();
    // The helper is tested before its login state is read, so the order of these terms matters.
    return SaveDataStream::TryGetOrLoadPlayerSaveData()->enableOnlineServices() && _statSettings && helper &&
           helper->IsAccountLoggedIn();
}

engine::Routine UniqueRankingForm::Process() {
    co_await WaitForRoutine(StartRoutine(ShowSelfRankingItem()));
    // Kept in this coroutine's frame, so the name stays valid through the request even if the
    // settings are reset meanwhile.
    const std::string statName = _statSettings ? _statSettings->playFabStatName : std::string();
    co_await WaitForRoutine(StartRoutine(ShowTopRankingProcess(statName)));
    SetAnimatorBool(_buttonEnableAnimBool, true);
    _isShowing = true;
    while (_isShowing) co_await engine::NextFrame{};
    SetAnimatorBool(_buttonEnableAnimBool, false);
    // Raised by the category exit alone; the close exit has already called MakeHidden on the list.
    if (_hideWithParent) {
        if (RankingColumnForm* list = _columnForm.get()) {
            list->ComeBackFromValue();
            _hideWithParent = false;
        }
    }
}

engine::Routine UniqueRankingForm::ShowSelfRankingItem() {
    if (!_statSettings) co_return;
    const std::string statName = _statSettings->playFabStatName;
    BaseNotificationStatDataStore* store = BaseNotificationStatDataStore::instance();
    const NotificationStatData* record = store ? store->GetStatData(_statSettings->statType) : nullptr;
    // A record marked as no entry needs no request: the row is drawn from the saved player name. A
    // missing store or record goes on to the request instead.
    if (record && !record->isEntry) {
        ShowYourRankingItemWhenYouDontEntry(SaveDataStream::TryGetOrLoadPlayerSaveData()->playerName());
        co_return;
    }
    std::vector<LeaderboardEntry> around;
    bool answered = false;
    // The callback writes into locals of this coroutine, so the wait below has to stay: they must
    // outlive the request. The reply is copied, not pointed to, and a failed or null one leaves
    // the row undrawn.
    const BasePlayFabHelper::EntriesCallback got = [&](bool ok, const std::vector<LeaderboardEntry>* reply) {
        answered = ok && reply;
        if (answered) around = *reply;
    };
    if (BasePlayFabHelper* helper = Helper())
        co_await WaitForRoutine(StartRoutine(helper->RequestLeaderboardAroundPlayer(statName, 1, got)));
    if (answered) ShowYourRankingItemWhenYouEntry(&around);
}

void UniqueRankingForm::OnClickedCloseButton() {
    if (RankingColumnForm* list = _columnForm.get()) list->MakeHidden();
    set_hiddenAnimTrigger(_directlyReturnToMapTriggerName);
    set_hiddenDelay(_directlyReturnToMapDelay);
    _isShowing = false;
}

void UniqueRankingForm::OnReturnedToCategory() {
    set_hiddenAnimTrigger(_gotoCategoriesTriggerName);
    set_hiddenDelay(_gotoCategoriesDelay);
    _hideWithParent = true;
    _isShowing = false;
}

void UniqueRankingForm::OnBeganToHide() {
    // Dropping the statistic makes CheckIfShowable answer false until SetStatSettings supplies one
    // for the next show.
    _statSettings.reset();
}

}  // namespace morvella
