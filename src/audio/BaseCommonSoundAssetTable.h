#pragma once
// The table of common sounds by key, reached through the game settings. Sound effects and
// music are looked up apart, so one key may name a different clip in each. The base finds
// nothing; CommonSoundAssetTable holds the authored tables.

#include <memory>
#include <string>

#include "core/settings/MVSettingsAsset.h"

namespace engine {
class AudioClip;
}

namespace morvella {

class BaseCommonSoundAssetTable : public MVSettingsAsset {
public:
    /// Null when the key has no clip; never fails.
    virtual std::shared_ptr<engine::AudioClip> GetSEClip(const std::string& /*id*/) const { return nullptr; }
    virtual std::shared_ptr<engine::AudioClip> GetBGMClip(const std::string& /*id*/) const { return nullptr; }
};

}  // namespace morvella
