#pragma once
// One kind of game state of the stage, as a settings asset. An asset outlives the stage scene,
// so `gameMain` is a weak handle and every state sets what it needs on entry.

#include <memory>

#include "core/settings/MVSettingsAsset.h"
#include "engine/scene/Object.h"

namespace morvella {

class GameMain;
class LevelSettings;
class MVAudioSettings;

class BaseGameStateObject : public MVSettingsAsset {
public:
    bool enableScreenshot() const { return _enableScreenshot; }
    /// Seconds.
    float screenshotDelayMin() const { return _screenshotDelayMin; }
    float screenshotDelayMax() const { return _screenshotDelayMax; }
    /// The stage object that entered the state; null once it is gone.
    GameMain* gameMain() const { return _gameMain.get(); }

    virtual void OnEnter(GameMain& gameMain);
    virtual void UpdateState(GameMain& /*gameMain*/) {}
    virtual void OnExit() {}

    void Reflect(engine::Reflector& r) override;

protected:
    /// The installed game settings' audio settings, or null.
    static std::shared_ptr<MVAudioSettings> AudioSettings();
    /// The selected waypoint's level, or null.
    static std::shared_ptr<LevelSettings> SelectedLevel();
    /// Switches the object of the first speed lines found (inactive ones included).
    static void SetSpeedLinesActive(bool active);

private:
    bool _enableScreenshot = false;
    float _screenshotDelayMin = 0;
    float _screenshotDelayMax = 0;
    engine::Ref<GameMain> _gameMain;
};

}  // namespace morvella
