#pragma once
// The table of character sounds, reached through the game settings: one getter per moment of
// a character, each taking the character's object id. The base finds nothing;
// DefaultCharacterSoundAssetTable holds the authored sets.

#include <memory>
#include <string>

#include "core/settings/MVSettingsAsset.h"

namespace engine {
class AudioClip;
}

namespace morvella {

class BaseCharacterSoundAssetTable : public MVSettingsAsset {
public:
    /// Each is null when the id has no set or the set no clip for that moment.
    virtual std::shared_ptr<engine::AudioClip> GetClipAtCharacterFallingUp(const std::string& /*id*/) const {
        return nullptr;
    }
    virtual std::shared_ptr<engine::AudioClip> GetClipAtCharacterFallingDown(
        const std::string& /*id*/) const {
        return nullptr;
    }
    virtual std::shared_ptr<engine::AudioClip> GetClipAtCharacterAttached(const std::string& /*id*/) const {
        return nullptr;
    }
    virtual std::shared_ptr<engine::AudioClip> GetClipAtCharacterInMouth(const std::string& /*id*/) const {
        return nullptr;
    }
    virtual std::shared_ptr<engine::AudioClip> GetClipAtCharacterMissMouth(const std::string& /*id*/) const {
        return nullptr;
    }
};

}  // namespace morvella
