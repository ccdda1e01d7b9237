/*
 * Sends the effects and music volumes to the shared mixer under their exposed names, and binds the
 * authored fields. The setters change the mixer and not this asset, so they can be const, and the
 * last volume set isn't kept here.
 */
#include "audio/MVAudioSettings.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "engine/audio/Audio.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(MVAudioSettings);

void MVAudioSettings::SetSEVol(float volume) const {
    // Half volume, 0.5, comes to about -6 dB and 0.1 to -20 dB; 0.0001 already reaches the -80 dB
    // floor.
    MVGlobalExtensions::E_SetVolume(_globalMixer.get(), _seVolumeExposedName, volume);
}

void MVAudioSettings::SetBGMVol(float volume) const {
    MVGlobalExtensions::E_SetVolume(_globalMixer.get(), _bgmVolumeExposedName, volume);
}

void MVAudioSettings::Reflect(engine::Reflector& r) {
    // These strings are the keys of the authored data, so changing one cuts existing assets off
    // from the field.
    r("_globalMixer", _globalMixer)("_seVolumeExposedName", _seVolumeExposedName)(
        "_bgmVolumeExposedName", _bgmVolumeExposedName)("_seRootPitchExposedName", _seRootPitchExposedName)(
        "_titleBgmKey", _titleBgmKey)("_mapBgmKey", _mapBgmKey)("_creditBgmKey", _creditBgmKey)(
        "_slowmotionBgmKey", _slowmotionBgmKey)("_sePitchForSlowmotion", _sePitchForSlowmotion, {0.1f, 4})(
        "_connectionSEKey", _connectionSEKey)("_connectionSEPitchCurve", _connectionSEPitchCurve)(
        "_earningItemSEKey", _earningItemSEKey)("_startWhistleSEKey", _startWhistleSEKey)(
        "_spareBGMKeys", _spareBGMKeys)("_stageInfoForm_NewHighScore", _stageInfoForm_NewHighScore)(
        "_stageInfoForm_GetNewStar", _stageInfoForm_GetNewStar)("_stageInfoForm_GetNewCoin",
                                                                _stageInfoForm_GetNewCoin);
}

}  // namespace morvella
