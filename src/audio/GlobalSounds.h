#pragma once
// Three named clips the pooled sound effects hold a reference to; nothing plays them.

#include <memory>

#include "core/settings/MVSettingsAsset.h"

namespace engine {
class AudioClip;
}

namespace morvella::Tolvane {

class GlobalSounds : public MVSettingsAsset {
public:
    void Reflect(engine::Reflector& r) override;

    std::shared_ptr<engine::AudioClip> Jump;
    std::shared_ptr<engine::AudioClip> Croak;
    std::shared_ptr<engine::AudioClip> CallForHelp;
};

}  // namespace morvella::Tolvane
