#pragma once
// The options page: video breaks on or off and their two count-downs, the touch effect, the
// frame-rate counter, online services and the engine's log. Every change writes the cached
// record at once (the next save keeps it); the log switch is not saved. A count is taken only
// when its text is a whole number within 32 bits.

#include <memory>
#include <string>

#include "core/save/PlayerSaveData.h"
#include "devtools/DebugMenuComponentBase.h"
#include "startup/FPSCounter.h"

namespace morvella {

class DebugMenuOptions : public DebugMenuComponentBase {
public:
    void Show(DebugMenuControllerBase* controller) override;

    void OnChangedShowAds(bool on);
    void OnChangedStageAdsCount(const std::string& text);
    void OnChangedTransitionAdsCount(const std::string& text);
    void OnChangedTouchEffect(bool on);
    void OnChangedFpsCounter(bool on);
    void OnChangedOnlineServices(bool on);
    void OnChangedDebugLog(bool on);

    struct Parts {
        engine::Toggle* showAds = nullptr;
        engine::InputField *stageAdsCount = nullptr, *transitionAdsCount = nullptr;
        engine::Toggle *enableTouchEffect = nullptr, *isFpsCounterEnable = nullptr,
                       *toggleOnlineServices = nullptr, *toggleDebugLog = nullptr;
    };
    void set_parts(const Parts& parts);

    void Reflect(engine::Reflector& r) override;

private:
    PlayerSaveData& Record();

    engine::Ref<engine::Toggle> _showAds;
    engine::Ref<engine::InputField> _stageAdsCount;
    engine::Ref<engine::InputField> _transitionAdsCount;
    engine::Ref<engine::Toggle> _enableTouchEffect;
    engine::Ref<engine::Toggle> _isFpsCounterEnable;
    engine::Ref<engine::Toggle> _toggleOnlineServices;
    engine::Ref<engine::Toggle> _toggleDebugLog;
    std::shared_ptr<PlayerSaveData> _savedata;
    engine::Ref<FPSCounter> _fpsCounter;
    bool _fpsCounterLooked = false;
};

}  // namespace morvella
