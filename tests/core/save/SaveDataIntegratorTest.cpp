/*
 * Boots a small scene with the settings and the save integrator over a sandbox folder, and follows
 * the player's record from start to quit. A test writes a record file or leaves none, boots, and
 * then looks at the cached record, the decrypted file and the log. The cases cover first start,
 * upgrade, stored settings, saving once at quit or destruction, and keeping ids out of the log and
 * preferences. The order matters: the record is loaded as the scene wakes, so it must be written
 * before Boot.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "SaveTestSupport.h"
#include "audio/MVAudioSettings.h"
#include "core/localization/LocalizationProvider.h"
#include "core/save/LocalSaveData.h"
#include "core/save/SaveDataIntegrator.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Objects.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

// The ending is a distinctive word, so a search of the log finds the id even when only part of it
// is printed.
constexpr const char* kSecretId = "093042-5f0c1a2e-9d3b-4c1d-8e7f-secretLoginId";

/// The global scene's pair in a test scene: GameSettingsSetter, then the integrator.
class SaveDataIntegratorTest : public ::testing::Test {
protected:
    SaveDataIntegratorTest() : harness(Options()) {}
    // Undoes the process-wide language and settings, which would otherwise carry over into later
    // tests.
    ~SaveDataIntegratorTest() override {
        engine::InputInjector::OverrideSystemLanguage("");
        MVGameSettings::set_main(nullptr);
        LocalizationProvider::set_main(nullptr);
    }
    static HarnessOptions Options() {
        HarnessOptions options;
        options.assetFolder = std::string(MORVELLA_TEST_ASSETS) + "/save";
        return options;
    }
    void Boot() {
        harness.Load("SaveIntegrator");
        harness.Step(1);
    }
    // Decrypts the file through a separate OpenSSL helper instead of the game's decoder, so a
    // mistake shared by the game's writer and reader would still show. The first three bytes are a
    // prefix outside the Base64 text.
    std::string SavedJson() {
        std::string file = ReadAll(sandbox.playerFile());
        std::string plain;
        EXPECT_TRUE(OpenSslDecipherBase64(file.substr(3), plain));
        return plain;
    }
    void WriteRecord(const PlayerSaveData& record) {
        WriteAll(sandbox.playerFile(), SaveFileOf(SaveDataStream::ToJson(record)));
    }

    // Declared before the harness, so it is ready when the engine starts and is destroyed after
    // it; a save made while the engine ends still finds the sandbox.
    SaveSandbox sandbox;
    Harness harness;
};

TEST_F(SaveDataIntegratorTest, AFreshInstallSavesTheSetUpRecordInTheDeviceLanguage) {
    engine::InputInjector::OverrideSystemLanguage("ja");
    Boot();
    const std::string json = SavedJson();
    // The comparison is on text, so it fixes the order of the fields as well as their values.
    EXPECT_TRUE(json.starts_with(R"({"_initialBoot":false,"_version":2,)")) << json;
    EXPECT_NE(json.find(R"("_languageCode":1,)"), std::string::npos);
    EXPECT_NE(json.find(R"("_statDataList":{"_list":[{"statType":3,"value":0},{"statType":0,"value":0}]})"),
              std::string::npos)
        << "one counter per enabled statistic, in list order";
    EXPECT_EQ(MVGameSettings::main()->localizationProvider()->language(), LanguageCode::JPN);
    EXPECT_EQ(harness.log().Count("Loaded json: "), 1);
}

TEST_F(SaveDataIntegratorTest, TheSettingsAreInstalledBeforeItWakesSoAnOldRecordIsUpgradedAtWake) {
    PlayerSaveData old;
    old.set_initialBoot(false);
    // An older version with a star on S3: the upgrade needs the route from the settings to turn
    // that star into progress and passed checkpoints.
    old.set_version(SaveDataVersion::v1_0_2);
    old.stageSaveDataList().AddStageSaveData("S3");
    old.stageSaveDataList().GetStageSaveData("S3")->scoreAchievement().set_num(1);
    WriteRecord(old);
    Boot();
    auto record = SaveDataStream::TryGetOrLoadPlayerSaveData();
    EXPECT_EQ(record->version(), SaveDataVersion::v1_0_3);
    EXPECT_EQ(record->highestProgressID(), "S3");
    EXPECT_TRUE(record->clearedCPList().Contains("C1"));
    EXPECT_TRUE(harness.log().Contains("Update savedata to version v1_0_3"));
}

TEST_F(SaveDataIntegratorTest, AFirstStartRecordIsNotUpgradedEvenAtVersionZero) {
    PlayerSaveData first;
    // The first-start flag is left at its default. The starred stage would give progress S3 if the
    // upgrade ran, so an empty progress shows that it did not.
    first.stageSaveDataList().AddStageSaveData("S3");
    first.stageSaveDataList().GetStageSaveData("S3")->scoreAchievement().set_num(1);
    WriteRecord(first);
    Boot();
    auto record = SaveDataStream::TryGetOrLoadPlayerSaveData();
    EXPECT_EQ(record->highestProgressID(), "");
    EXPECT_FALSE(harness.log().Contains("Update savedata"));
    EXPECT_EQ(record->version(), SaveDataVersion::v1_0_3) << "set by the first-start set-up";
}

TEST_F(SaveDataIntegratorTest, ALaterStartAppliesTheStoredLanguageAndSoundSwitches) {
    // The device language differs from the stored one, so the result shows which of the two won.
    engine::InputInjector::OverrideSystemLanguage("ja");
    PlayerSaveData saved;
    saved.set_initialBoot(false);
    saved.set_version(SaveDataVersion::v1_0_3);
    saved.set_languageCode(LanguageCode::FRA);
    saved.set_canPlayBGM(false);
    // Stored as true on purpose: the flag concerns one boot only, and the start must save it as
    // false again.
    saved.set_reachedMapSceneForFirstTimeThisBoot(true);
    saved.playingStat().statDataList().AddStatType(StatType::PeopleConnected, 12);
    WriteRecord(saved);
    Boot();

    EXPECT_EQ(MVGameSettings::main()->localizationProvider()->language(), LanguageCode::FRA);
    auto mixer = MVGameSettings::main()->audioSettings()->globalMixer();
    ASSERT_NE(mixer, nullptr);
    // Both start at 1, a value neither check expects, so a read that left them unchanged would
    // fail.
    float se = 1;
    float bgm = 1;
    ASSERT_TRUE(mixer->GetFloat("SEVolume", se));
    ASSERT_TRUE(mixer->GetFloat("BGMVolume", bgm));
    EXPECT_FLOAT_EQ(se, 0.0f);
    EXPECT_FLOAT_EQ(bgm, -80.0f);
    const std::string json = SavedJson();
    EXPECT_NE(json.find(R"("_reachedMapSceneForFirstTimeThisBoot":false)"), std::string::npos);
    // The kept counter stays in front and the missing one is appended, so the order is 0, 3 where
    // a fresh install has 3, 0.
    EXPECT_NE(json.find(R"("_list":[{"statType":0,"value":12},{"statType":3,"value":0}])"), std::string::npos)
        << "the missing counter is added, the kept one keeps its value";
}

TEST_F(SaveDataIntegratorTest, QuittingAndThenDestroyingSavesOnce) {
    Boot();
    harness.log().Clear();
    harness.engine().Quit();
    EXPECT_EQ(harness.log().Count("Saved json: "), 1);
    // With the file gone, a second save during destruction would show up on disk as well as in the
    // log.
    std::filesystem::remove(sandbox.playerFile());
    engine::DestroyImmediate(engine::FindFirstObjectOfType<SaveDataIntegrator>()->sceneObject());
    EXPECT_EQ(harness.log().Count("Saved json: "), 1);
    EXPECT_FALSE(std::filesystem::exists(sandbox.playerFile())) << "the file was written once";
}

TEST_F(SaveDataIntegratorTest, DestroyingAloneSaves) {
    Boot();
    harness.log().Clear();
    engine::Destroy(engine::FindFirstObjectOfType<SaveDataIntegrator>()->sceneObject());
    // Destroy is deferred, so the object goes, and saves, only during this step.
    harness.Step(1);
    EXPECT_EQ(harness.log().Count("Saved json: "), 1);
}

TEST_F(SaveDataIntegratorTest, ATerminationSignalQuitsThroughTheSameSave) {
    Boot();
    engine::Application::HandleTerminationSignals();
    // raise returns after the handler has run, so the default handlers can be restored at once and
    // a later signal ends the test process as usual.
    std::raise(SIGTERM);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    EXPECT_TRUE(harness.engine().quitRequested());
    // The request is process-wide and would otherwise still stand for later tests.
    engine::Application::ClearTerminationRequest();
    auto record = SaveDataStream::TryGetOrLoadPlayerSaveData();
    record->set_chapterIdx(9);
    harness.engine().Quit();
    EXPECT_EQ(harness.log().Count("Saved json: "), 1);
    // LoadPlayerSaveData reads the file again, so 9 proves that the quit wrote the changed record.
    EXPECT_EQ(SaveDataStream::LoadPlayerSaveData()->chapterIdx(), 9);
}

TEST_F(SaveDataIntegratorTest, TheLoginIdReachesNoLogLineAndNoPreferences) {
    // The two damaged files below cause this error on purpose, so it is announced before they are
    // loaded.
    harness.ExpectErrors("/player cannot be loaded: ");
    PlayerSaveData saved;
    saved.set_initialBoot(false);
    saved.set_version(SaveDataVersion::v1_0_3);
    saved.set_playerID(kSecretId);
    saved.set_playFabID("secretPlayFabId");
    saved.set_playerName("secretPlayerName");
    WriteRecord(saved);
    Boot();
    harness.engine().Quit();
    // The values are blanked only in the log line; the record itself keeps them.
    EXPECT_EQ(SaveDataStream::TryGetOrLoadPlayerSaveData()->playerID(), kSecretId);
    EXPECT_EQ(SaveDataStream::TryGetOrLoadPlayerSaveData()->playerName(), "secretPlayerName");
    EXPECT_TRUE(harness.log().Contains(R"(Loaded json: {"_initialBoot":false,"_version":2,)"
                                       R"("_isCheckedAnalyticsAtInitialBoot":false,"_playerID":"",)"
                                       R"("_playFabID":"","_playerName":"",)"));
    EXPECT_EQ(harness.log().Count(R"("_playerID":"","_playFabID":"","_playerName":"")"), 2)
        << "the loaded and the saved line";

    // A damaged file whose text holds the id, and the older preferences store.
    WriteAll(sandbox.playerFile(), SaveFileOf(std::string(R"({"_playerID":")") + kSecretId + R"(",)"));
    SaveDataStream::LoadPlayerSaveData();
    // The text before ended in a comma and was not valid JSON. This one parses but gives a string
    // where a number belongs, so it fails at a later stage, whose message must not quote the id
    // either.
    WriteAll(sandbox.playerFile(),
             SaveFileOf(std::string(R"({"_playerID":")") + kSecretId + R"(","_chapterIdx":"x"})"));
    SaveDataStream::LoadPlayerSaveData();
    // Drops the record held in memory, so that the id is set on a new one and Flush has to write
    // it out.
    LocalSaveData::Forget();
    LocalSaveData::GetPlayerSaveData()->set_playerID(kSecretId);
    LocalSaveData::Flush();
    for (const auto& line : harness.log().lines())
        for (const char* secret : {"secretLoginId", "secretPlayFabId", "secretPlayerName"})
            EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;

    const std::string prefs = ReadAll(sandbox.folder() / engine::Preferences::kFileName);
    // An empty or missing file would pass the search below without proving anything.
    ASSERT_FALSE(prefs.empty());
    EXPECT_EQ(prefs.find("secretLoginId"), std::string::npos);
    LocalSaveData::Forget();
    // With the record and the current preferences both dropped, the id can only come back from the
    // stored file.
    engine::Preferences::SetCurrent(nullptr);
    EXPECT_EQ(LocalSaveData::GetPlayerSaveData()->playerID(), kSecretId) << "and it reads back";
}

}  // namespace
}  // namespace morvella::testing
