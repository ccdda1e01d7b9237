// The game's own audio content: every key the game plays resolves, every character has its
// sounds, and the global audio objects come up and are heard.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio/AudioSystem.h"
#include "audio/BGMPlayer.h"
#include "audio/CommonSoundAssetTable.h"
#include "audio/DefaultCharacterSoundAssetTable.h"
#include "audio/MVAudioSettings.h"
#include "audio/MVCharacterSEObject.h"
#include "audio/SEPlayer.h"
#include "chain/PeltoCharacter.h"
#include "engine/audio/Audio.h"
#include "engine/render/Render.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

using engine::Assets;

// Checks the game's real audio assets, from the settings and sound tables down to the clips, and
// then plays some of them. CollectObjectIds searches parsed JSON at any depth for non-empty
// objectID strings and appends them, duplicates included, so that the character templates
// themselves say which sound sets must exist. The GameAudio fixture loads the settings and both
// tables that its tests share. The first tests follow keys and ids to their clips and sets, the
// next instantiates the character templates, and the last brings up the global audio objects,
// measures a rendered sound and tries the limits on simultaneous ones.
void CollectObjectIds(const nlohmann::json& j, std::vector<std::string>& ids) {
    if (j.is_object()) {
        if (auto it = j.find("objectID"); it != j.end() && it->is_string() && !it->get<std::string>().empty())
            ids.push_back(*it);
        for (const auto& [key, value] : j.items()) CollectObjectIds(value, ids);
    } else if (j.is_array()) {
        for (const auto& value : j) CollectObjectIds(value, ids);
    }
}

class GameAudio : public ::testing::Test {
protected:
    // Comes first because members are initialised in order of declaration, and the assets below
    // are loaded from the folder given here.
    Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    std::shared_ptr<MVAudioSettings> settings = Assets::Get<MVAudioSettings>("settings/audio/AudioSettings");
    std::shared_ptr<CommonSoundAssetTable> table =
        Assets::Get<CommonSoundAssetTable>("settings/audio/CommonSoundAssetTable");
    std::shared_ptr<DefaultCharacterSoundAssetTable> characters =
        Assets::Get<DefaultCharacterSoundAssetTable>("settings/audio/CharacterSoundAssetTable");
};

// Gathers keys from fixed names and from the settings, then looks each up in the table for its
// kind: effects through GetSEClip, music through GetBGMClip. A key in the wrong table therefore
// fails.
TEST_F(GameAudio, EveryKeyTheGamePlaysHasAClip) {
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(table, nullptr);
    std::vector<std::string> effects{"Camera Shutter", "Sheep Impact", "Sheep Flyby",  "Hoop Break",
                                     "Hoop Through",   "Giant Chomp",  "Giant Swallow"};
    // Takes the keys by address, so these accessors must go on returning references. Each key is
    // turned into text when it is added to the list.
    for (const CommonSoundKey* key :
         {&settings->startWhistleSEKey(), &settings->connectionSEKey(), &settings->earningItemSEKey(),
          &settings->stageInfoForm_NewHighScore(), &settings->stageInfoForm_GetNewStar(),
          &settings->stageInfoForm_GetNewCoin()})
        effects.push_back(*key);
    std::vector<std::string> music{settings->titleBgmKey(), settings->mapBgmKey(), settings->creditBgmKey(),
                                   settings->slowmotionBGMKey()};
    // With an empty list the loop below would add nothing and the spare music would go unchecked.
    ASSERT_FALSE(settings->spareBGMKeys().empty());
    for (const CommonSoundKey& key : settings->spareBGMKeys()) music.push_back(key);

    for (const std::string& key : effects) {
        SCOPED_TRACE(key);
        // Tells a key that was left unset apart from one that is set but has no clip.
        EXPECT_NE(key, CommonSoundKey::NULL_TEXT);
        EXPECT_NE(table->GetSEClip(key), nullptr);
    }
    for (const std::string& key : music) {
        SCOPED_TRACE(key);
        EXPECT_NE(key, CommonSoundKey::NULL_TEXT);
        auto clip = table->GetBGMClip(key);
        // Fatal, because the next line reads the clip's length through the pointer.
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 5.0f) << "a music loop";
    }
    // Every clip the tables name exists (misses are silent at run time, so catch them here).
    for (const auto* dict : {&table->seDict(), &table->bgmDict()})
        for (const auto& item : dict->items) {
            SCOPED_TRACE(item.key);
            EXPECT_NE(item.Get<engine::AudioClip>(), nullptr);
        }
    EXPECT_FLOAT_EQ(settings->sePitchForSlowmotion(), 0.65f);
    // The pitch has risen to 1.5 at a count of 10, reaches 2 by 20 and is still 2 at 40, so a long
    // chain does not push it higher.
    EXPECT_NEAR(settings->connectionSEPitchCurve().Evaluate(10), 1.5f, 1e-4);
    for (float count : {20.0f, 40.0f})
        EXPECT_NEAR(settings->connectionSEPitchCurve().Evaluate(count), 2, 1e-4);

    auto mixer = settings->globalMixer();
    ASSERT_NE(mixer, nullptr);
    for (const std::string& name : {settings->seVolumeExposedName(), settings->bgmVolumeExposedName(),
                                    settings->seRootPitchExposedName()}) {
        float value = 0;
        // Only the lookup is tested: it must succeed for each exposed name, whatever value the
        // mixer holds.
        EXPECT_TRUE(mixer->GetFloat(name, value)) << name;
    }
}

// Takes the ids from the template files instead of a fixed list, so a new character without sounds
// fails here with no change to the test.
TEST_F(GameAudio, EveryCharacterHasASetForEachMoment) {
    ASSERT_NE(characters, nullptr);
    // The character ids the chain's templates carry.
    std::vector<std::string> ids;
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(MORVELLA_GAME_ASSETS) /
                                                                "templates/characters")) {
        std::ifstream in(file.path());
        // Parsing here throws on malformed JSON, so a broken character file fails the test and is
        // not passed over.
        CollectObjectIds(nlohmann::json::parse(in), ids);
    }
    // Guards against a search that finds too little, which would leave the loop below with little
    // or nothing to check. Repeated ids count each time.
    ASSERT_GE(ids.size(), 6u);
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        auto set = characters->FindSet(id);
        ASSERT_NE(set, nullptr);
        for (const auto* list : {&set->se_FallingUp(), &set->se_FallingDown(), &set->se_Attach(),
                                 &set->se_InMouth(), &set->se_MissMouth()}) {
            // An empty list would pass the clip check below without testing anything, so it ends
            // the test at once.
            ASSERT_FALSE(list->empty());
            for (const auto& clip : *list) EXPECT_NE(clip, nullptr);
        }
    }
}

TEST_F(GameAudio, EveryCharacterTemplateRaisesTheEventsItsSoundsNeed) {
    // The chain's characters and the level's free ones (derived templates) both speak: the
    // visibility sounds need the flag and a renderer on the character's own object.
    for (const char* folder : {"templates/characters", "templates/levels/free"}) {
        // Does not go into subfolders, and takes every entry to be a character template: another
        // kind of file put here would fail the test.
        for (const auto& file :
             std::filesystem::directory_iterator(std::filesystem::path(MORVELLA_GAME_ASSETS) / folder)) {
            // Asset paths have no extension, so the name is rebuilt from the folder and the file's
            // stem.
            const std::string path = std::string(folder) + "/" + file.path().stem().string();
            SCOPED_TRACE(path);
            engine::SceneObject* object = engine::Instantiate(Assets::Get<engine::Template>(path));
            ASSERT_NE(object, nullptr);
            auto* character = object->GetComponent<PeltoCharacter>();
            ASSERT_NE(character, nullptr);
            EXPECT_TRUE(character->canInvokeVisibleEvent());
            EXPECT_NE(object->GetComponent<engine::Renderer>(), nullptr);
            // Ties the live object to the sound table: the id the character reports must be one
            // that has a set.
            EXPECT_NE(characters->FindSet(character->ObjectID()), nullptr);
            engine::Destroy(object);
        }
    }
    harness.Step();
}

TEST_F(GameAudio, TheGlobalAudioObjectsComeUpAndAreHeard) {
    // Emptied just before the template is instantiated, so that the count below covers only its
    // creation and first step.
    harness.log().Clear();
    engine::SceneObject* audio =
        engine::Instantiate(Assets::Get<engine::Template>("templates/audio/GlobalAudio"));
    ASSERT_NE(audio, nullptr);
    harness.Step();
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0);
    ASSERT_NE(Tolvane::AudioSystem::Instance(), nullptr);
    ASSERT_NE(BaseSEPlayer::instance(), nullptr);
    ASSERT_NE(BaseBGMPlayer::instance(), nullptr);

    auto* system = Tolvane::AudioSystem::Instance();
    engine::AudioSource* whistle = system->PlaySFX(table->GetSEClip(settings->startWhistleSEKey()));
    ASSERT_NE(whistle, nullptr);
    engine::AudioModule& module = engine::AudioModule::Get();
    // A fifth of a second of sound, right after the whistle starts.
    auto heard = module.Render(module.frequency() / 5);
    double sum = 0;
    for (float s : heard) sum += s * s;
    // This is the mean square, not the peak: 1e-3 corresponds to an RMS of about 0.03 of full
    // scale.
    EXPECT_GT(sum / static_cast<double>(heard.size()), 1e-3) << "the whistle is heard";

    // Character and impact sounds are limited; the sounds of forms are not.
    auto clipOf = [&](const char* key) { return table->GetSEClip(key); };
    int impacts = 0, forms = 0;
    for (int i = 0; i < 10; ++i) {
        // A refused sound comes back as null and adds nothing. No step runs between the calls, so
        // all ten compete at the same moment.
        impacts += system->PlaySFX(clipOf("Sheep Impact"), engine::Vector3{}) != nullptr;
        forms += system->PlaySFX(clipOf("Star Get")) != nullptr;
    }
    // Asks only that at least one of the ten is refused, so the limit can be tuned without
    // changing the test.
    EXPECT_LT(impacts, 10);
    EXPECT_EQ(forms, 10);
    int voices = 0;
    for (int i = 0; i < 10; ++i)
        voices += system->PlaySFX(characters->GetClipAtCharacterInMouth("Farmer")) != nullptr;
    EXPECT_LT(voices, 10);
}

}  // namespace
}  // namespace morvella::testing
