#pragma once
// One kind of character's sounds: a list of clips for each of its five moments, one of
// which is picked at random each time (by the sound layer's own generator, SoundRandom).
//
//   {"type": "MVCharacterSEObject", "se_Attach": ["sounds/chara/FarmerAttach1", ...], ...}

#include <memory>
#include <vector>

#include "core/settings/MVSettingsAsset.h"

namespace engine {
class AudioClip;
}

namespace morvella {

class MVCharacterSEObject : public MVSettingsAsset {
public:
    using ClipList = std::vector<std::shared_ptr<engine::AudioClip>>;

    /// The character comes into view above the camera's centre.
    std::shared_ptr<engine::AudioClip> GetClipOfFallingUp() const { return GetClipAtRandom(_se_FallingUp); }
    /// ... below the camera's centre.
    std::shared_ptr<engine::AudioClip> GetClipOfFallingDown() const {
        return GetClipAtRandom(_se_FallingDown);
    }
    /// The character joins the chain.
    std::shared_ptr<engine::AudioClip> GetClipOfAttach() const { return GetClipAtRandom(_se_Attach); }
    /// The character enters the giant's mouth.
    std::shared_ptr<engine::AudioClip> GetClipOfInMouth() const { return GetClipAtRandom(_se_InMouth); }
    /// The character hits the giant's face, glasses or jaw instead.
    std::shared_ptr<engine::AudioClip> GetClipOfMissMouth() const { return GetClipAtRandom(_se_MissMouth); }

    /// Null for an empty list; otherwise one draw picks the element.
    static std::shared_ptr<engine::AudioClip> GetClipAtRandom(const ClipList& list);
    /// Whether any of the five lists holds `clip`.
    bool Contains(const std::shared_ptr<engine::AudioClip>& clip) const;

    const ClipList& se_FallingUp() const { return _se_FallingUp; }
    const ClipList& se_FallingDown() const { return _se_FallingDown; }
    const ClipList& se_Attach() const { return _se_Attach; }
    const ClipList& se_InMouth() const { return _se_InMouth; }
    const ClipList& se_MissMouth() const { return _se_MissMouth; }

    void Reflect(engine::Reflector& r) override;

private:
    ClipList _se_FallingUp;
    ClipList _se_FallingDown;
    ClipList _se_Attach;
    ClipList _se_InMouth;
    ClipList _se_MissMouth;
};

}  // namespace morvella
