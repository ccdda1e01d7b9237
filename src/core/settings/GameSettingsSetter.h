#pragma once
// Installs the game settings when the global scene wakes: MVGameSettings::main and the
// localization provider it names, then removes itself. It stands before the save-data
// integrator in the global scene's file, so both are set when the integrator wakes.
//
//   {"type": "GameSettingsSetter", "_mainGameSettings": "settings/MVGameSettings"}

#include <memory>

#include "core/settings/MVGameSettings.h"
#include "engine/scene/Component.h"

namespace morvella {

class GameSettingsSetter : public engine::Component {
public:
    const std::shared_ptr<MVGameSettings>& mainGameSettings() const { return _mainGameSettings; }
    void set_mainGameSettings(std::shared_ptr<MVGameSettings> settings) {
        _mainGameSettings = std::move(settings);
    }

    void Reflect(engine::Reflector& r) override { r("_mainGameSettings", _mainGameSettings); }

protected:
    void Awake() override;

private:
    std::shared_ptr<MVGameSettings> _mainGameSettings;
};

}  // namespace morvella
