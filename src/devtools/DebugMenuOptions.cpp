/*
 * Ties toggles and number fields to the player's save record. Show loads the record, copies its
 * values into the controls and adds the handlers; each handler then writes one field back through
 * Record(). The debug-log toggle is the exception, as it reads and sets the engine's Application
 * instead. A control that is not set is skipped, so a dialog may carry just some of them.
 */
#include "devtools/DebugMenuOptions.h"

#include "core/save/SaveDataStream.h"
#include "devtools/DevTextHelpers.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "startup/GlobalSceneUI.h"

namespace morvella {

MV_REGISTER_COMPONENT(DebugMenuOptions);

void DebugMenuOptions::Reflect(engine::Reflector& r) {
    DebugMenuComponentBase::Reflect(r);
    r("showAds", _showAds)("stageAdsCount", _stageAdsCount)("transitionAdsCount", _transitionAdsCount)(
        "enableTouchEffect", _enableTouchEffect)("isFpsCounterEnable", _isFpsCounterEnable)(
        "toggleOnlineServices", _toggleOnlineServices)("toggleDebugLog", _toggleDebugLog);
}

void DebugMenuOptions::set_parts(const Parts& p) {
    _showAds = p.showAds, _stageAdsCount = p.stageAdsCount, _transitionAdsCount = p.transitionAdsCount;
    _enableTouchEffect = p.enableTouchEffect, _isFpsCounterEnable = p.isFpsCounterEnable;
    _toggleOnlineServices = p.toggleOnlineServices, _toggleDebugLog = p.toggleDebugLog;
}

// Returns the record that Show fetched, or loads it when a handler runs before Show. The reference
// points into the object that _savedata shares, so a setter called on it changes the cached record
// and not a copy.
PlayerSaveData& DebugMenuOptions::Record() {
    if (!_savedata) _savedata = SaveDataStream::TryGetOrLoadPlayerSaveData();
    return *_savedata;
}

void DebugMenuOptions::Show(DebugMenuControllerBase*) {
    // Fetched again on each Show, in place of the pointer from an earlier one, so controls and
    // handlers start from the record in use now.
    _savedata = SaveDataStream::TryGetOrLoadPlayerSaveData();
    const PlayerSaveData& save = *_savedata;
    using L = DebugMenuListeners;
    using Self = DebugMenuOptions;
    // Each control is set first, then its handler added, so setting it changes nothing.
    if (engine::Toggle* t = _showAds.get()) {
        t->SetIsOnWithoutNotify(save.isEnabledAds());
        L::OnChange<bool>(t, this, &Self::OnChangedShowAds);
    }
    if (engine::InputField* f = _stageAdsCount.get()) {
        // The count goes in as decimal digits, which the handler can parse back: 3 is shown as
        // "3".
        f->set_text(std::to_string(save.stageAdsCountTillNext()));
        L::OnChange<std::string>(f, this, &Self::OnChangedStageAdsCount);
    }
    if (engine::InputField* f = _transitionAdsCount.get()) {
        f->set_text(std::to_string(save.transitionAdsCountTillNext()));
        L::OnChange<std::string>(f, this, &Self::OnChangedTransitionAdsCount);
    }
    if (engine::Toggle* t = _enableTouchEffect.get()) {
        t->SetIsOnWithoutNotify(save.enableTouchEffect());
        L::OnChange<bool>(t, this, &Self::OnChangedTouchEffect);
    }
    if (engine::Toggle* t = _isFpsCounterEnable.get()) {
        t->SetIsOnWithoutNotify(save.isFpsCounterEnable());
        L::OnChange<bool>(t, this, &Self::OnChangedFpsCounter);
    }
    if (engine::Toggle* t = _toggleOnlineServices.get()) {
        t->SetIsOnWithoutNotify(save.enableOnlineServices());
        L::OnChange<bool>(t, this, &Self::OnChangedOnlineServices);
    }
    if (engine::Toggle* t = _toggleDebugLog.get()) {
        t->SetIsOnWithoutNotify(engine::Application::logEnabled());
        L::OnChange<bool>(t, this, &Self::OnChangedDebugLog);
    }
}

void DebugMenuOptions::OnChangedShowAds(bool on) {
    Record().set_isEnabledAds(on);
}

void DebugMenuOptions::OnChangedStageAdsCount(const std::string& text) {
    // Text that is no whole number keeps the last accepted count: "12" stores 12, and "12a" typed
    // after it leaves 12.
    if (auto count = ParseWholeNumber(text)) Record().set_stageAdsCountTillNext(*count);
}

void DebugMenuOptions::OnChangedTransitionAdsCount(const std::string& text) {
    if (auto count = ParseWholeNumber(text)) Record().set_transitionAdsCountTillNext(*count);
}

void DebugMenuOptions::OnChangedTouchEffect(bool on) {
    Record().set_enableTouchEffect(on);
}

void DebugMenuOptions::OnChangedFpsCounter(bool on) {
    Record().set_isFpsCounterEnable(on);
    // The flag is set only once a GlobalSceneUI exists, so a change made before that looks again
    // next time. A UI without a counter is remembered as null and not asked again.
    if (!_fpsCounterLooked) {
        GlobalSceneUI* ui = GlobalSceneUI::instance();
        _fpsCounter = ui ? ui->fpsCounter() : nullptr;
        _fpsCounterLooked = ui != nullptr;
    }
    if (FPSCounter* counter = _fpsCounter.get()) counter->sceneObject()->SetActive(on);
}

void DebugMenuOptions::OnChangedOnlineServices(bool on) {
    Record().set_enableOnlineServices(on);
}

void DebugMenuOptions::OnChangedDebugLog(bool on) {
    engine::Application::set_logEnabled(on);
}

}  // namespace morvella
