#pragma once
// The audio settings, reached through the game settings: the one mixer with the names of its
// exposed volume and pitch parameters, the music and effect keys the game itself plays, the
// slow-motion pitch of sound effects and the pitch curve of the join sound.
//
//   {"type": "MVAudioSettings", "_globalMixer": "settings/audio/GameMixer",
//    "_titleBgmKey": "Title", "_spareBGMKeys": ["Stage A"], ...}

#include <memory>
#include <string>
#include <vector>

#include "core/settings/MVSettingsAsset.h"
#include "core/sound/CommonSoundKey.h"
#include "engine/animation/Animation.h"

namespace engine {
class AudioMixer;
}

namespace morvella {

class MVAudioSettings : public MVSettingsAsset {
public:
    const std::shared_ptr<engine::AudioMixer>& globalMixer() const { return _globalMixer; }
    const std::string& seVolumeExposedName() const { return _seVolumeExposedName; }
    const std::string& bgmVolumeExposedName() const { return _bgmVolumeExposedName; }
    const std::string& seRootPitchExposedName() const { return _seRootPitchExposedName; }
    const CommonSoundKey& titleBgmKey() const { return _titleBgmKey; }
    const CommonSoundKey& mapBgmKey() const { return _mapBgmKey; }
    const CommonSoundKey& creditBgmKey() const { return _creditBgmKey; }
    const CommonSoundKey& slowmotionBGMKey() const { return _slowmotionBgmKey; }
    float sePitchForSlowmotion() const { return _sePitchForSlowmotion; }
    const CommonSoundKey& connectionSEKey() const { return _connectionSEKey; }
    /// x: the chain's connection count; y: the join sound's pitch factor.
    const engine::AnimationCurve& connectionSEPitchCurve() const { return _connectionSEPitchCurve; }
    const CommonSoundKey& earningItemSEKey() const { return _earningItemSEKey; }
    const CommonSoundKey& startWhistleSEKey() const { return _startWhistleSEKey; }
    /// The stage's music when no level is selected: key i on channel i.
    const std::vector<CommonSoundKey>& spareBGMKeys() const { return _spareBGMKeys; }
    const CommonSoundKey& stageInfoForm_NewHighScore() const { return _stageInfoForm_NewHighScore; }
    const CommonSoundKey& stageInfoForm_GetNewStar() const { return _stageInfoForm_GetNewStar; }
    const CommonSoundKey& stageInfoForm_GetNewCoin() const { return _stageInfoForm_GetNewCoin; }

    /// The effects volume from a linear `volume` (0 to 1) as 20 log10(v) dB, clamped to
    /// [-80, 0]; 0 or less is -80 dB. Nothing without a mixer.
    void SetSEVol(float volume) const;
    /// The same for the music volume.
    void SetBGMVol(float volume) const;

    void Reflect(engine::Reflector& r) override;

private:
    std::shared_ptr<engine::AudioMixer> _globalMixer;
    std::string _seVolumeExposedName = "SEVolume";
    std::string _bgmVolumeExposedName = "BGMVolume";
    std::string _seRootPitchExposedName = "SEPitch";
    CommonSoundKey _titleBgmKey;
    CommonSoundKey _mapBgmKey;
    CommonSoundKey _creditBgmKey;
    CommonSoundKey _slowmotionBgmKey;
    float _sePitchForSlowmotion = 0.65f;
    CommonSoundKey _connectionSEKey;
    engine::AnimationCurve _connectionSEPitchCurve = engine::AnimationCurve::EaseInOut(0, 1, 20, 2);
    CommonSoundKey _earningItemSEKey;
    CommonSoundKey _startWhistleSEKey;
    std::vector<CommonSoundKey> _spareBGMKeys{CommonSoundKey()};
    CommonSoundKey _stageInfoForm_NewHighScore{"New High Score"};
    CommonSoundKey _stageInfoForm_GetNewStar{"Star Get"};
    CommonSoundKey _stageInfoForm_GetNewCoin{"New Coin"};
};

}  // namespace morvella
