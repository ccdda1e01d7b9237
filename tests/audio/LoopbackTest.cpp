// Sound as heard on the loopback device: keys are heard, the effects volume leaves the music
// alone, and the slow-motion pitch lowers effects only.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "AudioRig.h"
#include "audio/BGMPlayer.h"
#include "audio/MVAudioSettings.h"
#include "audio/SEPlayer.h"
#include "core/settings/MVGameSettings.h"

namespace morvella::testing {
namespace {

// Plays known tones through the effects and music players and measures what the loopback device
// renders. The rig makes the game settings current, finds both players on the root object, and
// offers two measures: LevelAt for the strength of one frequency and MeasuredHertz for the pitch
// of a single tone. Effects sound at 1050 Hz and music at 315 Hz, so one recording tells them
// apart. The tests change a volume or the pitch, render a short stretch that is thrown away, and
// measure the next.
class HeardRig : public AudioRig {
public:
    HeardRig() {
        MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("audio-game/GameSettings"));
        audio = engine::Assets::Get<MVAudioSettings>("audio-game/AudioSettings");
        se = root->GetComponent<SEPlayer>();
        bgm = root->GetComponent<BGMPlayer>();
        module = &engine::AudioModule::Get();
    }
    // Puts both volumes and the effects pitch back to 1, so that a change made by one test does
    // not carry over to the next rig.
    ~HeardRig() {
        audio->SetSEVol(1);
        audio->SetBGMVol(1);
        audio->globalMixer()->SetFloat(audio->seRootPitchExposedName(), 1);
    }
    std::vector<float> Render(double seconds) {
        return module->Render(static_cast<int>(seconds * module->frequency()));
    }
    /// The level of one frequency in the left channel (Goertzel), as a sine's amplitude.
    double LevelAt(const std::vector<float>& stereo, double hertz) const {
        // The phase advance per frame in radians. The samples are interleaved, so the loop reads
        // every second one.
        const double w = 2 * std::numbers::pi * hertz / module->frequency();
        double s1 = 0, s2 = 0;
        const std::size_t n = stereo.size() / 2;
        for (std::size_t i = 0; i < n; ++i) {
            const double s = stereo[2 * i] + 2 * std::cos(w) * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
        // A sine of amplitude a gives a magnitude of a * n / 2 over n frames, so doubling and
        // dividing by n returns a. The max keeps rounding from putting a negative number under the
        // root.
        return 2 * std::sqrt(std::max(0.0, power)) / static_cast<double>(n);
    }
    /// Rising zero crossings of the left channel per second.
    double MeasuredHertz(const std::vector<float>& stereo) const {
        int crossings = 0;
        std::size_t first = 0, last = 0;
        for (std::size_t i = 2; i < stereo.size(); i += 2) {
            if (stereo[i - 2] < 0 && stereo[i] >= 0) {
                if (crossings++ == 0) first = i / 2;
                last = i / 2;
            }
        }
        // N crossings enclose N - 1 periods. Crossings at frames 0, 100 and 200 at 48000 Hz give 2
        // * 48000 / 200 = 480 Hz. Fewer than two give no period, so the result is 0.
        return crossings < 2 ? 0
                             : (crossings - 1) * static_cast<double>(module->frequency()) / (last - first);
    }

    std::shared_ptr<MVAudioSettings> audio;
    SEPlayer* se = nullptr;
    BGMPlayer* bgm = nullptr;
    engine::AudioModule* module = nullptr;
};

TEST(HeardAudio, APlayedKeySounds) {
    HeardRig rig;
    ASSERT_TRUE(rig.module->isLoopback());
    rig.Render(0.05);
    EXPECT_LT(rig.LevelAt(rig.Render(0.1), 1050), 5e-3) << "silence before";
    ASSERT_NE(rig.se->PlayCommonSE("Tone"), nullptr);
    EXPECT_GT(rig.LevelAt(rig.Render(0.2), 1050), 0.1);
}

TEST(HeardAudio, TheEffectsVolumeSilencesEffectsOnly) {
    HeardRig rig;
    rig.se->PlayCommonSE("Tone");       // 1050 Hz
    rig.bgm->PlayBGM("Main", "Music");  // 315 Hz
    rig.bgm->SetVolume("Main", 1);
    rig.Render(0.05);
    auto both = rig.Render(0.3);
    EXPECT_GT(rig.LevelAt(both, 1050), 0.1);
    EXPECT_GT(rig.LevelAt(both, 315), 0.1);

    rig.audio->SetSEVol(0);  // -80 dB
    // Discards the stretch right after the change, so the measurement starts once the new volume
    // has had time to act.
    rig.Render(0.05);
    auto musicOnly = rig.Render(0.3);
    EXPECT_LT(rig.LevelAt(musicOnly, 1050), 5e-3);
    EXPECT_NEAR(rig.LevelAt(musicOnly, 315), rig.LevelAt(both, 315), 0.02);

    rig.audio->SetBGMVol(0);
    rig.Render(0.05);
    EXPECT_LT(rig.LevelAt(rig.Render(0.3), 315), 5e-3);
}

TEST(HeardAudio, TheSlowMotionPitchLowersEffectsOnly) {
    struct Case {
        const char* what;
        double hertz;  // the clip's own
        bool effect;
    };
    for (const Case& c : {Case{"effect", 1050, true}, Case{"music", 315, false}}) {
        SCOPED_TRACE(c.what);
        // A fresh rig for each case keeps the two tones apart, since counting crossings only works
        // on one tone at a time.
        HeardRig rig;
        rig.audio->globalMixer()->SetFloat(rig.audio->seRootPitchExposedName(),
                                           rig.audio->sePitchForSlowmotion());
        if (c.effect) {
            rig.se->PlayCommonSE("Tone");
        } else {
            rig.bgm->PlayBGM("Main", "Music");
        }
        rig.Render(0.05);
        // The effect should fall to 1050 * 0.65 = 682.5 Hz, give or take 6.8, while the music
        // stays at 315 Hz.
        const double expected = c.effect ? c.hertz * 0.65 : c.hertz;
        EXPECT_NEAR(rig.MeasuredHertz(rig.Render(0.4)), expected, expected * 0.01);
    }
}

}  // namespace
}  // namespace morvella::testing
