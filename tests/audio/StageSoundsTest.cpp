// The first stage played headless with the global audio objects and flicked on as a player
// would: every kind of character sound is heard on the loopback device at some point between
// the tap and the mouth.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "../stage/FirstStage.h"
#include "audio/AudioSystem.h"
#include "audio/CharacterSEType.h"
#include "audio/DefaultCharacterSoundAssetTable.h"
#include "audio/MVAudioSettings.h"
#include "audio/MVCharacterSEObject.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace morvella::testing {
namespace {

using engine::Assets;

constexpr std::array<const char*, 5> kKinds{"FallingUp", "FallingDown", "Attach", "InMouth", "MissMouth"};

/// Every clip of one kind across the characters of the game's table.
std::vector<std::shared_ptr<engine::AudioClip>> ClipsOf(const DefaultCharacterSoundAssetTable& table,
                                                        CharacterSEType kind) {
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (const auto& item : table.characterSEDict().items) {
        auto set = item.Get<MVCharacterSEObject>();
        if (!set) continue;
        const auto* list = &set->se_FallingUp();
        switch (kind) {
            case CharacterSEType::FallingUp:
                list = &set->se_FallingUp();
                break;
            case CharacterSEType::FallingDown:
                list = &set->se_FallingDown();
                break;
            case CharacterSEType::Attach:
                list = &set->se_Attach();
                break;
            case CharacterSEType::InMouth:
                list = &set->se_InMouth();
                break;
            case CharacterSEType::MissMouth:
                list = &set->se_MissMouth();
                break;
        }
        clips.insert(clips.end(), list->begin(), list->end());
    }
    return clips;
}

/// A stroke down the screen every two seconds, as a player flicks the chain faster: it
/// overtakes what falls beside it, which then comes into view above the head as well as below.
void Steer(Harness& harness, int frame) {
    constexpr int kEvery = 120, kMoves = 24;
    const int at = frame % kEvery;
    if (frame < kEvery || at > kMoves) return;
    const engine::Vector2 point{270, 480 - 10.0f * static_cast<float>(at)};
    harness.Touch(0,
                  at == 0        ? engine::TouchPhase::Began
                  : at == kMoves ? engine::TouchPhase::Ended
                                 : engine::TouchPhase::Moved,
                  point);
}

TEST(StageSounds, EveryKindOfCharacterSoundIsHeardInAPlayedStage) {
    Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
    SelectFirstStage();
    auto table = Assets::Get<DefaultCharacterSoundAssetTable>("settings/audio/CharacterSoundAssetTable");
    auto settings = Assets::Get<MVAudioSettings>("settings/audio/AudioSettings");
    ASSERT_NE(table, nullptr);
    engine::SceneObject* audio =
        engine::Instantiate(Assets::Get<engine::Template>("templates/audio/GlobalAudio"));
    ASSERT_NE(audio, nullptr);
    engine::SceneManager::DontDestroyOnLoad(audio);
    settings->SetBGMVol(0);  // the music would drown the test of silence
    GameMain* main = LoadStage(harness);
    ASSERT_NE(main, nullptr);
    auto* system = Tolvane::AudioSystem::Instance();
    ASSERT_NE(system, nullptr);
    engine::AudioModule& module = engine::AudioModule::Get();
    ASSERT_TRUE(module.isLoopback());

    std::array<std::vector<std::shared_ptr<engine::AudioClip>>, kKinds.size()> clips;
    for (size_t k = 0; k < kKinds.size(); ++k) clips[k] = ClipsOf(*table, static_cast<CharacterSEType>(k));
    std::array<bool, kKinds.size()> heard{};
    harness.Tap({270, 480});
    const int perFrame = module.frequency() / 60;
    int frame = 0;
    harness.StepUntil(
        [&] {
            Steer(harness, frame++);
            const std::vector<float> rendered = module.Render(perFrame);
            double energy = 0;
            for (float s : rendered) energy += s * s;
            const bool loud = energy / static_cast<double>(rendered.size()) > 1e-5;
            for (size_t k = 0; k < kKinds.size(); ++k)
                for (const auto& clip : clips[k])
                    if (loud && system->IsPlayingSFX(clip)) heard[k] = true;
            return main->currentStateIs() == GameMain::StateIs::IntoTheMouth &&
                   !MVRuntimeData::CanPlayCharacterSE();
        },
        60 * 150);
    for (size_t k = 0; k < kKinds.size(); ++k) EXPECT_TRUE(heard[k]) << kKinds[k];
    settings->SetBGMVol(1);
    EndStage(harness);
    engine::Destroy(audio);
    harness.Step();
}

}  // namespace
}  // namespace morvella::testing
