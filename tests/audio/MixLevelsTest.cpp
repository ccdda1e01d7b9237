// The game's mix as heard on the loopback device: every effect, voice and music loop of the
// tables, played through the global audio objects the way the game plays it, stays below
// full scale and sits in its category's loudness band; music loops meet without a click.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/AudioSystem.h"
#include "audio/BGMPlayer.h"
#include "audio/CommonSoundAssetTable.h"
#include "audio/DefaultCharacterSoundAssetTable.h"
#include "audio/MVCharacterSEObject.h"
#include "core/settings/MVGameSettings.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

using engine::Assets;

double Db(double linear) {
    return 20 * std::log10(std::max(linear, 1e-9));
}

struct Heard {
    double peak = 0;      // of either channel
    double loudness = 0;  // RMS of the left channel: its loudest 0.1 s, or the whole loop
};

// Measures the left channel (a centred source is the same in both).
Heard Measure(const std::vector<float>& stereo, int rate, double windowSeconds) {
    Heard heard;
    for (float s : stereo) heard.peak = std::max(heard.peak, static_cast<double>(std::fabs(s)));
    const std::size_t n = stereo.size() / 2;
    const std::size_t window =
        windowSeconds > 0 ? std::min(n, static_cast<std::size_t>(windowSeconds * rate)) : n;
    if (window == 0) return heard;
    std::vector<double> sums(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        sums[i + 1] = sums[i] + static_cast<double>(stereo[2 * i]) * stereo[2 * i];
    double loudest = 0;
    for (std::size_t start = 0; start + window <= n; start += std::max<std::size_t>(1, window / 8))
        loudest = std::max(loudest, (sums[start + window] - sums[start]) / static_cast<double>(window));
    heard.loudness = std::sqrt(loudest);
    return heard;
}

// The samples of a 16-bit mono WAV as the synthesiser writes it.
std::vector<std::int16_t> ReadPcm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> pcm;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
        pcm.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(
            static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8))));
    return pcm;
}

std::vector<std::int16_t> PcmOf(const engine::AudioClip& clip) {
    return ReadPcm(std::string(MORVELLA_GAME_ASSETS) + "/" + clip.assetPath() + ".wav");
}

// The file's own peak: the synthesiser writes every sound below full scale.
double FilePeakDb(const std::vector<std::int16_t>& pcm) {
    int peak = 0;
    for (std::int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return Db(peak / 32768.0);
}

class Mix : public ::testing::Test {
protected:
    Mix() {
        MVGameSettings::set_main(Assets::Get<MVGameSettings>("settings/MVGameSettings"));
        audio = engine::Instantiate(Assets::Get<engine::Template>("templates/audio/GlobalAudio"));
        harness.Step();
        module = &engine::AudioModule::Get();
    }
    ~Mix() override { MVGameSettings::set_main(nullptr); }

    std::vector<float> Render(double seconds) {
        return module->Render(static_cast<int>(seconds * module->frequency()));
    }
    /// Plays through the pooled effects (with the clip's own settings), renders it whole, and
    /// lets the pool take its source back.
    Heard Effect(const std::shared_ptr<engine::AudioClip>& clip) {
        engine::AudioSource* source = Tolvane::AudioSystem::Instance()->PlaySFX(clip);
        EXPECT_NE(source, nullptr) << clip->name();
        const Heard heard = Measure(Render(clip->length() + 0.05), module->frequency(), 0.1);
        harness.Step(Frames(clip->length() + 1.0));
        return heard;
    }
    int Frames(double seconds) const { return static_cast<int>(seconds * 60) + 1; }

    Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
    engine::SceneObject* audio = nullptr;
    engine::AudioModule* module = nullptr;
    std::shared_ptr<CommonSoundAssetTable> table =
        Assets::Get<CommonSoundAssetTable>("settings/audio/CommonSoundAssetTable");
    std::shared_ptr<DefaultCharacterSoundAssetTable> characters =
        Assets::Get<DefaultCharacterSoundAssetTable>("settings/audio/CharacterSoundAssetTable");
};

// Below full scale in the file and as heard; and one loudness per category as heard (a
// centred source is heard some 4.5 dB below its file's level).
constexpr double kPeakDb = -1.0;
constexpr double kEffectLoudestDb = -15.5, kEffectQuietestDb = -20.0;
constexpr double kMusicLoudestDb = -21.5, kMusicQuietestDb = -23.5;

TEST_F(Mix, EveryEffectAndVoiceIsLevelled) {
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(module->isLoopback());
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (const auto& item : table->seDict().items) clips.push_back(item.Get<engine::AudioClip>());
    for (const auto& item : characters->characterSEDict().items)
        if (auto set = item.Get<MVCharacterSEObject>())
            for (const auto* list : {&set->se_FallingUp(), &set->se_FallingDown(), &set->se_Attach(),
                                     &set->se_InMouth(), &set->se_MissMouth()})
                clips.insert(clips.end(), list->begin(), list->end());
    ASSERT_FALSE(clips.empty());
    double loudest = -100, quietest = 0;
    for (const auto& clip : clips) {
        ASSERT_NE(clip, nullptr);
        SCOPED_TRACE(clip->name());
        const std::vector<std::int16_t> pcm = PcmOf(*clip);
        ASSERT_FALSE(pcm.empty());
        EXPECT_LT(FilePeakDb(pcm), kPeakDb);
        const Heard heard = Effect(clip);
        EXPECT_LT(Db(heard.peak), kPeakDb);
        EXPECT_LE(Db(heard.loudness), kEffectLoudestDb);
        EXPECT_GE(Db(heard.loudness), kEffectQuietestDb);
        loudest = std::max(loudest, Db(heard.loudness));
        quietest = std::min(quietest, Db(heard.loudness));
    }
    RecordProperty("effectLoudnessSpreadDb", std::to_string(loudest - quietest));
}

TEST_F(Mix, EveryMusicLoopIsLevelledAndLoopsWithoutAClick) {
    ASSERT_NE(audio, nullptr);
    auto* bgm = dynamic_cast<BGMPlayer*>(BaseBGMPlayer::instance());
    ASSERT_NE(bgm, nullptr);
    ASSERT_FALSE(table->bgmDict().items.empty());
    for (const auto& item : table->bgmDict().items) {
        SCOPED_TRACE(item.key);
        auto clip = item.Get<engine::AudioClip>();
        ASSERT_NE(clip, nullptr);
        bgm->PlayBGM("Main", item.key);
        bgm->SetVolume("Main", 1);
        harness.Step();
        // Twice round the loop, measured over the second: a loop that stopped would fall silent.
        Render(clip->length());
        const Heard heard = Measure(Render(clip->length()), module->frequency(), 0);
        bgm->StopAll();
        harness.Step();
        EXPECT_LT(Db(heard.peak), kPeakDb);
        EXPECT_LE(Db(heard.loudness), kMusicLoudestDb);
        EXPECT_GE(Db(heard.loudness), kMusicQuietestDb);

        const std::vector<std::int16_t> pcm = PcmOf(*clip);
        ASSERT_GT(pcm.size(), 1000u);
        EXPECT_LT(FilePeakDb(pcm), kPeakDb);
        // The jump from the last sample to the first is no bigger than the loop's own steps.
        std::vector<int> steps;
        for (std::size_t i = 1; i < pcm.size(); ++i) steps.push_back(std::abs(pcm[i] - pcm[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100),
                         steps.end());
        EXPECT_LE(std::abs(pcm.front() - pcm.back()), steps[steps.size() * 99 / 100]);
    }
}

TEST_F(Mix, TheMeasureTellsALoudToneFromAQuietOne) {
    // The measure itself, on tones of known level: a sine of amplitude a has an RMS of a/sqrt(2).
    const int rate = 48000;
    for (double amplitude : {0.5, 0.05}) {
        std::vector<float> stereo;
        for (int i = 0; i < rate / 2; ++i) {
            const auto s = static_cast<float>(amplitude * std::sin(2 * 3.14159265358979 * 440 * i / rate));
            stereo.push_back(s);
            stereo.push_back(s);
        }
        // A second of silence before it: the loudest window finds the tone, the whole does not.
        stereo.insert(stereo.begin(), static_cast<std::size_t>(2 * rate), 0.0f);
        const Heard windowed = Measure(stereo, rate, 0.1);
        const Heard whole = Measure(stereo, rate, 0);
        EXPECT_NEAR(windowed.peak, amplitude, amplitude * 0.01);
        EXPECT_NEAR(Db(windowed.loudness), Db(amplitude / std::sqrt(2.0)), 0.1);
        EXPECT_NEAR(Db(whole.loudness), Db(amplitude / std::sqrt(2.0)) - Db(std::sqrt(3.0)), 0.1);
    }
}

}  // namespace
}  // namespace morvella::testing
