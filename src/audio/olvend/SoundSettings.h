#pragma once
// The older sound manager's three volumes, linear, 0.75 (about -2.5 dB) each by default.
//
//   {"type": "SoundSettings", "master": 0.75, "se": 0.75, "bgm": 0.75}

#include "core/settings/MVSettingsAsset.h"

namespace morvella::Olvend::SoundManager {

class SoundSettings : public MVSettingsAsset {
public:
    float master = 0.75f;
    float se = 0.75f;
    float bgm = 0.75f;

    void Reflect(engine::Reflector& r) override;
};

}  // namespace morvella::Olvend::SoundManager
