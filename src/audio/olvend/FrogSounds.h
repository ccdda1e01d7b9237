#pragma once
// A frog's sounds: eight lists of clips, each property a random clip of its list (null for an
// empty list). Nothing in the game reads it.
//
//   {"type": "FrogSounds", "m_jump": {"items": ["sounds/frog/Jump"]}, "m_croak": {...}, ...}

#include <memory>

#include "audio/ClipList.h"
#include "core/settings/MVSettingsAsset.h"

namespace morvella::VL3 {

class FrogSounds : public MVSettingsAsset {
public:
    std::shared_ptr<engine::AudioClip> Jump() const { return m_jump.SelectClip(); }
    std::shared_ptr<engine::AudioClip> Croak() const { return m_croak.SelectClip(); }
    std::shared_ptr<engine::AudioClip> Spit() const { return m_spit.SelectClip(); }
    std::shared_ptr<engine::AudioClip> CallForHelp() const { return m_callForHelp.SelectClip(); }
    std::shared_ptr<engine::AudioClip> Squish() const { return m_squish.SelectClip(); }
    std::shared_ptr<engine::AudioClip> TongueShoot() const { return m_tongueShoot.SelectClip(); }
    std::shared_ptr<engine::AudioClip> TongueRetract() const { return m_tongueRetract.SelectClip(); }
    std::shared_ptr<engine::AudioClip> TongueStick() const { return m_tongueStick.SelectClip(); }

    void Reflect(engine::Reflector& r) override;

    Tolvane::ClipList m_jump;
    Tolvane::ClipList m_croak;
    Tolvane::ClipList m_spit;
    Tolvane::ClipList m_callForHelp;
    Tolvane::ClipList m_squish;
    Tolvane::ClipList m_tongueShoot;
    Tolvane::ClipList m_tongueRetract;
    Tolvane::ClipList m_tongueStick;
};

}  // namespace morvella::VL3
