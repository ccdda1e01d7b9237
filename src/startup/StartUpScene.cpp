/*
 * Runs the boot steps as a chain: Start launches StartUpRoutine, which starts each step as a
 * routine of its own and waits for it before the next. Steps report back through members and saved
 * data, not return values: CheckNetwork sets _networkAnswered, which decides whether CheckUpdate
 * runs, and Quit sets _hasQuit, which ends the chain. The dialogs come from helpers that may give
 * null, and the steps using them have their own way on without one.
 */
#include "startup/StartUpScene.h"

#include <spdlog/fmt/fmt.h>

#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "core/settings/MVVersionCheck.h"
#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/platform/WebService.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "online/BaseNotificationStatDataStore.h"
#include "online/BasePlayFabHelper.h"
#include "online/MVAnalyticsHelper.h"
#include "startup/BaseSplashScreen.h"
#include "startup/SelectiveSceneLoader.h"
#include "startup/WaitForRoutine.h"
#include "ui/forms/BaseGeneralFormProvider.h"

namespace morvella {
namespace {

const engine::Logger log{"startup"};

// UpToDate leaves the switch, and the return after it also serves a value outside the enum.
// Without a default, compilers can warn when a new status is not handled.
const char* VersionStatusName(MVVersionCheck::VersionStatus status) {
    switch (status) {
        case MVVersionCheck::VersionStatus::BelowMax:
            return "BelowMax";
        case MVVersionCheck::VersionStatus::BelowMin:
            return "BelowMin";
        case MVVersionCheck::VersionStatus::UpToDate:
            break;
    }
    return "UpToDate";
}

/// The local date and time as the log shows it: "2026-12-27 01:30:00".
std::string DateTimeText(const engine::DateTime& time) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", time.year(), time.month(), time.day(),
                       time.hour(), time.minute(), time.second());
}

// The pointer is borrowed from the settings. Null when there are none; the callers then leave the
// dialog's text key as it is.
const MVLocalizationSettings* DialogKeys() {
    const MVGameSettings* settings = MVGameSettings::main();
    return settings ? settings->mvLocalizationSettings().get() : nullptr;
}

BaseConditionForm* ConditionForm() {
    BaseGeneralFormProvider* provider = BaseGeneralFormProvider::instance();
    return provider ? provider->GetConditionForm() : nullptr;
}

BaseNotificationForm* NotificationForm() {
    BaseGeneralFormProvider* provider = BaseGeneralFormProvider::instance();
    return provider ? provider->GetNotificationForm() : nullptr;
}

}  // namespace

MV_REGISTER_COMPONENT(StartUpScene);

void StartUpScene::Reflect(engine::Reflector& r) {
    r("_nextSceneName", _nextSceneName)("_splashScreenParent", _splashScreenParent)("_splashScreens",
                                                                                    _splashScreens);
}

void StartUpScene::Start() {
    _startUpRoutine = StartRoutine(StartUpRoutine());
}

void StartUpScene::OnDestroy() {
    // Stopped before the handle is cleared, since an empty handle could no longer reach the
    // routine.
    StopRoutine(_startUpRoutine);
    _startUpRoutine = {};
}

// Conditions of statements that wait hold no declarations or temporaries: values are taken
// into locals first.
engine::Routine StartUpScene::StartUpRoutine() {
    const bool online = SaveDataStream::TryGetOrLoadPlayerSaveData()->enableOnlineServices();
    if (online) {
        co_await WaitForRoutine(StartRoutine(PrivacySettings()));
        co_await WaitForRoutine(StartRoutine(CheckNetwork()));
        if (_networkAnswered) co_await WaitForRoutine(StartRoutine(CheckUpdate()));
        // The flag ends the chain even if control comes back from the quit request; otherwise the
        // statistics and splash screens would still follow.
        if (_hasQuit) co_return;
        co_await WaitForRoutine(StartRoutine(SetUpStatistics()));
    }

    SaveDataStream::SaveCachedData();
    MVAnalyticsHelper::SendAppStartEvent();
    co_await WaitForRoutine(StartRoutine(ShowSplashScreen()));

    // The change that brought this scene in may still be fading in; a change asked for while
    // it runs would be refused.
    auto changing = [] {
        SelectiveSceneLoader* loader = SelectiveSceneLoader::instance();
        return loader && loader->isTransiting();
    };
    if (changing()) co_await engine::WaitWhile(changing);
    // Looked up again after the wait, as the service may have gone meanwhile; without one no
    // change is asked for.
    SelectiveSceneLoader* loader = SelectiveSceneLoader::instance();
    if (loader) loader->TransitScene(_nextSceneName);
    // Clearing its own handle makes isRunning false once the change has been requested, not when
    // that change ends.
    _startUpRoutine = {};
}

engine::Routine StartUpScene::CheckNetwork() {
    // The player may retry until the network answers, or go on without it.
    _networkAnswered = false;
    BasePlayFabHelper* helper = BasePlayFabHelper::instance();
    if (!helper) co_return;
    // The answer may arrive after this scene is destroyed; the reference is then empty and the
    // answer is dropped.
    engine::Ref<StartUpScene> self(this);
    // Handed over as a named value: GCC 12 destroys a lambda's closure made inside a co_await
    // expression twice.
    BasePlayFabHelper::NetworkCallback answered = [self](bool ok) {
        if (StartUpScene* scene = self.get()) scene->_networkAnswered = ok;
    };
    co_await WaitForRoutine(StartRoutine(helper->ProcessCheckNetworkConnection(answered)));
}

engine::Routine StartUpScene::SetUpStatistics() {
    BaseNotificationStatDataStore* store = BaseNotificationStatDataStore::instance();
    if (!store) co_return;
    // One handle serves both the test and the wait, so a set-up already in progress is joined and
    // not started twice.
    const engine::RoutineHandle running = store->runningSelfInitializationCoroutine();
    if (running.IsRunning())
        co_await WaitForRoutine(running);
    else
        co_await WaitForRoutine(StartRoutine(store->InitializeStats()));
}

engine::Routine StartUpScene::PrivacySettings() {
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    if (data->isChceckedAnalyticsAtInitialBoot()) co_return;
    // Without a dialog that shows, the question stays open for the next start.
    BaseConditionForm* form = ConditionForm();
    if (!form) co_return;
    if (const MVLocalizationSettings* keys = DialogKeys()) form->SetLocalizationKey(keys->analytics());
    // The dialog may be destroyed while it is open. The reference then tests false, and the
    // routine returns with nothing recorded.
    engine::Ref<BaseConditionForm> asked(form);
    bool shown = false;
    const engine::RoutineHandle showing = form->StartShow(*this, shown);
    co_await WaitForRoutine(showing);
    if (!shown || !asked) co_return;
    // Skip leaves analytics as they were, like Yes.
    if (asked->result() == FormResult::No) data->set_enableAnalytics(false);
    data->set_isChceckedAnalyticsAtInitialBoot(true);
    // Written at once, so the answer is kept even if a later step ends the application.
    SaveDataStream::SaveCachedData();
}

engine::Routine StartUpScene::CheckUpdate() {
    // The remote settings are read once per run, from the configured address or file.
    engine::RemoteSettings& remote = engine::RemoteSettings::Main();
    remote.Load(engine::WebService::Main());
    if (!remote.isReady()) co_await engine::WaitUntil([&remote] { return remote.isReady(); });

    // BelowMin leads to the forced update, BelowMax to the offer, and UpToDate to neither.
    const MVVersionCheck::VersionStatus status = MVVersionCheck::CheckRequireUpdate();
    log.Info("[Version Status] {}", VersionStatusName(status));
    if (status == MVVersionCheck::VersionStatus::BelowMax)
        co_await WaitForRoutine(StartRoutine(SoftUpdates()));
    if (status == MVVersionCheck::VersionStatus::BelowMin)
        co_await WaitForRoutine(StartRoutine(HardUpdate()));
}

engine::Routine StartUpScene::SoftUpdates() {
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    log.Info("[Next update time] {}", DateTimeText(data->nextUpdateRequestTime()));
    const engine::DateTime now = engine::DateTime::Now();
    const engine::DateTime next = data->nextUpdateRequestTime();
    // An equal time still counts as not reached: with the next time at 08:00:00, the offer can
    // first come just after it.
    if (now <= next) {
        log.Info("[Not reached next update time]");
        co_return;
    }
    BaseConditionForm* form = ConditionForm();
    if (!form) co_return;
    if (const MVLocalizationSettings* keys = DialogKeys()) form->SetLocalizationKey(keys->softUpdate());
    engine::Ref<BaseConditionForm> offer(form);
    bool shown = false;
    const engine::RoutineHandle showing = form->StartShow(*this, shown);
    // Returning before the reminder time is moved lets the offer come again at the next start.
    if (!shown) co_return;
    // The reminder interval starts when the offer is shown, whatever the answer; the record
    // is saved with the rest of start-up.
    const MVGameSettings* settings = MVGameSettings::main();
    // Twelve hours apply without settings: an offer made at 20:00 sets the next time to 08:00 the
    // next day.
    const int hours = settings ? settings->updateRequestIntervalHours() : 12;
    data->set_nextUpdateRequestTime(now.AddHours(hours));
    co_await WaitForRoutine(showing);
    // The dialog may have gone during the wait, so it is tested before its answer is read.
    if (offer && offer->result() == FormResult::Yes) {
        RedirectStore();
        Quit();
    }
}

// Unlike the offer, no answer is read: once a notice that was shown has closed, the store opens
// and the application quits.
engine::Routine StartUpScene::HardUpdate() {
    // Without the notice the update cannot be explained, so start-up goes on.
    BaseNotificationForm* form = NotificationForm();
    if (!form) {
        log.Warning("An update is required, but there is no notification dialog to say so; start-up goes on");
        co_return;
    }
    if (const MVLocalizationSettings* keys = DialogKeys()) form->SetLocalizationKey(keys->hardUpdate());
    bool shown = false;
    const engine::RoutineHandle showing = form->StartShow(*this, shown);
    co_await WaitForRoutine(showing);
    if (!shown) {
        log.Warning("An update is required, but the notification dialog did not show; start-up goes on");
        co_return;
    }
    RedirectStore();
    Quit();
}

void StartUpScene::RedirectStore() {
    const MVGameSettings* settings = MVGameSettings::main();
    // The fixed key is used when there are no settings to name one.
    const std::string key = settings ? settings->storeURLKey() : std::string("StoreURL_Android");
    const std::string url = engine::RemoteSettings::Main().GetString(key);
    // The address comes from the remote settings, so it is tested before it reaches the system;
    // the log names the key, not the address.
    if (!IsStoreAddressAllowed(url)) {
        log.Warning("The store address in the remote setting {} is not an https:// address; it is not opened",
                    key);
        return;
    }
    engine::Application::OpenURL(url);
}

bool StartUpScene::IsStoreAddressAllowed(std::string_view url) {
    return url.starts_with("https://") && engine::Browser::IsAllowed(url);
}

void StartUpScene::Quit() {
    // Set first, so the flag already holds when the waiting sequence goes on.
    _hasQuit = true;
    engine::Application::Quit();
}

// Screens run one after another because each Show is waited for. The loop keeps a reference into
// _splashScreens across those waits, so set_splashScreens must not be called until it has
// finished.
engine::Routine StartUpScene::ShowSplashScreen() {
    for (const SplashScreenItem& item : _splashScreens) {
        if (!item.enable || !item.splashScreen) continue;
        // Read again for each item, since the parent may be destroyed while an earlier screen
        // shows.
        engine::Transform* parent = _splashScreenParent.get();
        engine::SceneObject* instance = engine::Instantiate(item.splashScreen, parent);
        if (!instance) continue;
        // Instances belong to this scene and end with it.
        if (!parent) engine::SceneManager::MoveObjectToScene(instance, sceneObject()->scene());
        BaseSplashScreen* splash = instance->GetComponentInChildren<BaseSplashScreen>(true);
        if (!splash) {
            log.Warning("The splash screen {} has no splash component; it is skipped", instance->name());
            continue;
        }
        co_await WaitForRoutine(StartRoutine(splash->Show()));
    }
}

// The names and the callback are locals, so they live in the routine's frame until the wait ends.
// The callback captures nothing and so does not depend on this scene staying alive.
engine::Routine StartUpScene::TestGetPlayerStat() {
    BasePlayFabHelper* helper = BasePlayFabHelper::instance();
    const MVGameSettings* settings = MVGameSettings::main();
    if (!helper || !settings || !settings->statSettingsList()) co_return;
    const std::vector<std::string> names = settings->statSettingsList()->GetStatNames(false);
    BasePlayFabHelper::StatisticsCallback listed =
        [](bool success, const BasePlayFabHelper::GetPlayerStatisticsResult& result,
           const BasePlayFabHelper::PlayFabError& error) {
            if (!success) {
                log.Error("{}", error.report);
                return;
            }
            log.Info("List registered statistics up");
            for (const BasePlayFabHelper::StatisticValue& stat : result.statistics)
                log.Info("{}", stat.statisticName);
        };
    co_await WaitForRoutine(StartRoutine(helper->GetPlayerStatisics(names, listed)));
}

}  // namespace morvella
