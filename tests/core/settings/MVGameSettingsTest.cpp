/*
 * Checks the game settings from the bare code defaults up to the shipped asset files. Small JSON
 * texts are read straight into a settings object to test defaults and the lookup from selected
 * waypoint to level to ads settings. A loaded scene then shows that the settings and the
 * localization provider are installed before another object wakes. The last tests read the real
 * asset folder and a damaged copy of it, counting log lines. Installed mains are process-wide
 * state, so the test that sets them also clears them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/settings/GameSettingsSetter.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/Objects.h"
#include "engine/scene/TypeRegistry.h"
#include "support/Harness.h"

namespace morvella {
namespace {

// Stands where the save-data integrator stands: what it finds installed when it wakes.
class SettingsProbe : public engine::Component {
public:
    // Static, so the test can read what was seen without finding the component. The values outlive
    // a scene and a test, which is why the test clears both before it loads.
    static inline bool sawSettings = false;
    static inline bool sawProvider = false;

protected:
    // Only records whether each main is there at this moment. The order of waking is what is
    // measured: had the probe woken before the setter, both flags would be false even though the
    // mains are installed a moment later.
    void Awake() override {
        sawSettings = MVGameSettings::main() != nullptr;
        sawProvider = LocalizationProvider::main() != nullptr;
    }
};
// No test adds the probe in code; the loaded scene has to create it, so the type must be
// registered before the load.
MV_REGISTER_COMPONENT(SettingsProbe);

// Stand-ins for the types other subsystems give the settings.
class TestAds : public engine::Asset {};
// Passed as the level type to TryGetStageAdsSettings, which gets the level's own ads settings
// through stageAdsSettings(). The name and the shared_ptr return therefore have to match what that
// template expects of a level type.
class TestLevel : public engine::Asset {
public:
    std::shared_ptr<TestAds> ads;
    std::shared_ptr<TestAds> stageAdsSettings() const { return ads; }
};

// Reads into a fresh object, so a key left out of the text keeps the value its member was
// constructed with. The text must be valid JSON: parse throws on a syntax error, which fails the
// calling test.
std::shared_ptr<MVGameSettings> SettingsFrom(const char* json) {
    auto settings = std::make_shared<MVGameSettings>();
    engine::ReadContext context("test");
    settings->Read(nlohmann::json::parse(json), context);
    return settings;
}

// An empty object names no key, so each value below comes from the code alone. A changed default
// in the settings class has to be changed here too; the waypoint list has no default and stays
// null.
TEST(MVGameSettings, CodeDefaultsStandForMissingKeys) {
    auto settings = SettingsFrom("{}");
    EXPECT_EQ(settings->updateRequestIntervalHours(), 12);
    EXPECT_EQ(settings->storeURLKey(), "StoreURL_Android");
    EXPECT_EQ(settings->iosStoreURLKey(), "StoreURL_iOS");
    EXPECT_EQ(settings->minNameLength(), 4);
    EXPECT_EQ(settings->maxNameLength(), 10);
    EXPECT_EQ(settings->suffixLength(), 6);
    EXPECT_EQ(settings->transitionAdsCountRange().min(), 3);
    EXPECT_EQ(settings->transitionAdsCountRange().max(), 5);
    EXPECT_EQ(settings->shareSubject(), "Morvella");
    EXPECT_EQ(settings->shareText(), "#Morvella");
    EXPECT_EQ(settings->shareImageTempFilename(), "MorvellaShareImage.png");
    EXPECT_EQ(settings->waypointDataList(), nullptr);
}

// Walks the lookup one link at a time: no list, a list with nothing selected, a selected waypoint
// without a level, and last a level with its own ads settings. The same out variables are reused,
// so each step must be judged by its return value before its pointer.
TEST(MVGameSettings, SelectedWaypointLevelAndVideoBreakSettings) {
    testing::Harness harness;
    auto fallback = std::make_shared<TestAds>();
    auto own = std::make_shared<TestAds>();
    auto level = std::make_shared<TestLevel>();
    // Assets put under a path are what the JSON below refers to by that same path, so they must be
    // in place before SettingsFrom reads it.
    engine::Assets::Put("test/Fallback", fallback);
    engine::Assets::Put("test/Level", level);

    auto settings = SettingsFrom(R"({"_stageAdsSettingsFallback": "test/Fallback"})");
    std::shared_ptr<MapWaypointData> waypoint;
    std::shared_ptr<TestLevel> levelOut;
    std::shared_ptr<TestAds> ads;
    EXPECT_FALSE(settings->TryGetSelectedWaypointData(waypoint)) << "no waypoint list";
    // The extra parentheses are needed: without them the macro would split its argument at the
    // comma between the two template types.
    EXPECT_TRUE((settings->TryGetStageAdsSettings<TestAds, TestLevel>(ads)));
    EXPECT_EQ(ads, fallback) << "the fallback without a selection";

    auto route = std::make_shared<MapWaypointDataList>();
    engine::Assets::Put("test/Route", route);
    // A new settings object replaces the first, and its text names only the list. That drops the
    // fallback, so the ads lookup now has neither a level nor a fallback and must return false.
    settings = SettingsFrom(R"({"_waypointDataList": "test/Route"})");
    EXPECT_FALSE(settings->TryGetSelectedLevelSettings(levelOut)) << "nothing selected";
    EXPECT_FALSE((settings->TryGetStageAdsSettings<TestAds, TestLevel>(ads))) << "no fallback either";

    auto bare = std::make_shared<MapWaypointData>();
    route->set_selected(bare);
    EXPECT_TRUE(settings->TryGetSelectedWaypointData(waypoint));
    EXPECT_EQ(waypoint, bare);
    // True says only that a waypoint is selected, not that it has a level. Callers must still test
    // the pointer before they use it.
    EXPECT_TRUE(settings->TryGetSelectedLevelSettings(levelOut));
    EXPECT_EQ(levelOut, nullptr) << "true with no level";

    auto staged = std::make_shared<MapWaypointData>();
    engine::ReadContext context("test");
    // Fills the waypoint through the same field reader the asset files use, so the level reference
    // is resolved from its path to the object put under test/Level.
    engine::ReadFields(nlohmann::json::parse(R"({"_levelSettings": "test/Level"})"), *staged, context);
    route->set_selected(staged);
    // The waypoint holds the same level object, so ads settings given to it now are seen by the
    // lookup. Until this line the level has none of its own.
    level->ads = own;
    EXPECT_TRUE((settings->TryGetStageAdsSettings<TestAds, TestLevel>(ads)));
    EXPECT_EQ(ads, own) << "the level's own settings";
    EXPECT_EQ(route->selectedLevel<TestLevel>(), level);
}

TEST(GameSettingsSetter, InstallsBothMainsBeforeTheNextObjectWakesAndRemovesItself) {
    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/localization"}};
    SettingsProbe::sawSettings = SettingsProbe::sawProvider = false;
    harness.Load("GlobalSettings");
    EXPECT_TRUE(SettingsProbe::sawSettings);
    EXPECT_TRUE(SettingsProbe::sawProvider);
    ASSERT_NE(MVGameSettings::main(), nullptr);
    // The code default is 4, so 3 proves that the values came from the asset and not from a
    // default object.
    EXPECT_EQ(MVGameSettings::main()->minNameLength(), 3);
    // Compares addresses: the installed provider must be the very object the settings hold, so a
    // language set on one is seen through the other.
    EXPECT_EQ(LocalizationProvider::main(), MVGameSettings::main()->localizationProvider().get());
    EXPECT_EQ(LocalizationProvider::main()->language(), LanguageCode::JPN);
    // The setter's removal is looked for only after a frame has run, while the scene object that
    // carried it must still be found.
    harness.Step();
    engine::SceneObject* holder = engine::FindObject("Settings");
    ASSERT_NE(holder, nullptr) << "the object stays";
    EXPECT_EQ(holder->GetComponent<GameSettingsSetter>(), nullptr) << "the component is gone";
    // Both mains outlive the harness, so they are cleared here; a later test in the same process
    // would otherwise start with these settings installed.
    MVGameSettings::set_main(nullptr);
    LocalizationProvider::set_main(nullptr);
}

// Every settings file of the game, read as the type it names.
std::vector<std::string> GameAssetPaths() {
    // Builds the form that asset lookups use: relative to the root, without extension and with
    // forward slashes. For example, root/settings/map/Route.json becomes settings/map/Route.
    std::vector<std::string> paths;
    const std::filesystem::path root = MORVELLA_GAME_ASSETS;
    for (const char* folder : {"settings", "localization", "fonts"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder))
            if (entry.path().extension() == ".json")
                paths.push_back(
                    std::filesystem::relative(entry.path(), root).replace_extension().generic_string());
    // Directory iteration has no set order; sorting makes the files load, and any failures appear,
    // in the same order on every machine.
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(GameSettingsAssets, EveryFileLoadsWithoutALogLine) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    std::vector<std::string> paths = GameAssetPaths();
    // Guards the loop below: with a wrong folder and an empty list it would pass without having
    // read a single file.
    ASSERT_GT(paths.size(), 40u);
    for (const std::string& path : paths) {
        const std::string file = engine::Assets::FullPath(path) + ".json";
        std::ifstream in(file);
        engine::ReadContext context(file);
        // The predicate accepts whatever asset type comes out, so the type named in the file alone
        // decides what is built. A null result means the file could not be turned into an asset.
        auto asset = engine::Assets::FromJson(nlohmann::json::parse(in), context,
                                              [](const engine::Asset&) { return true; }, {});
        EXPECT_NE(asset, nullptr) << path;
    }
    // A file can load and still have logged a problem with one of its keys, so the count of
    // warnings and worse is checked as well as the pointers.
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0)
        << (harness.log().lines().empty() ? "" : harness.log().lines().front().message);

    auto settings = engine::Assets::Get<MVGameSettings>("settings/MVGameSettings");
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->waypointDataList(), nullptr);
    EXPECT_EQ(settings->waypointDataList()->selected(), nullptr) << "nothing is selected at load";
    EXPECT_NE(settings->localizationProvider()->mainDictionary(), nullptr);
    EXPECT_EQ(settings->statSettingsList()->GetAll().size(), 13u);
    EXPECT_EQ(settings->mvLocalizationSettings()->scoreTypeKeys().size(), 4u);
    EXPECT_TRUE(settings->debugSettings()->useNewControlSystem());
    EXPECT_FLOAT_EQ(settings->playerControlsSettings()->connectionWithFlickEffect().Map(200), 18);
    EXPECT_FLOAT_EQ(settings->playerControlsSettings()->connectionWithFlickEffect().Map(-3), 10);
}

TEST(GameSettingsAssets, ABrokenCopyNamesFileAndKeyAndKeepsTheDefaults) {
    const std::filesystem::path copy = std::filesystem::temp_directory_path() / "morvella-broken-settings";
    // An earlier run that stopped at a failed assertion leaves its folder behind, and the copy
    // below reports an error for files that already exist.
    std::filesystem::remove_all(copy);
    std::filesystem::create_directories(copy);
    std::filesystem::copy(MORVELLA_GAME_ASSETS "/settings", copy / "settings",
                          std::filesystem::copy_options::recursive);
    {
        // Each stream is a temporary that closes at its semicolon, so the text is on disk before
        // the harness reads it. Opening truncates, so nothing of the copied file remains.
        std::ofstream(copy / "settings/MVGameSettings.json")
            << R"({"type": "MVGameSettings", "_minNameLength": "four", "_maxNameLength": 12,
                  "_waypointDataList": "settings/map/Route"})";
        std::ofstream(copy / "settings/map/waypoints/S01.json")
            << R"({"type": "MapWaypointData", "_id": "S01", "_scoreAchievements": "lots"})";
        std::ofstream(copy / "settings/online/StatNotificationSettings.json")
            << R"({"type": "StatNotificationSettings", "_stageRankTierSettings": [{"_rankOffset": 5, "_notificationStep": 1},
                  {"_rankOffset": 10, "_notificationStep": 5}]})";
    }
    testing::Harness harness{{.assetFolder = copy.string()}};
    // Announced before the first asset is fetched, because the reads that follow log errors on
    // purpose.
    harness.ExpectErrors("morvella-broken-settings/settings/");
    auto settings = engine::Assets::Get<MVGameSettings>("settings/MVGameSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->minNameLength(), 4) << "the default stands";
    // 12 differs from the default of 10, so it shows that reading went on past the malformed key
    // before it.
    EXPECT_EQ(settings->maxNameLength(), 12) << "the rest is read";
    const std::string file = (copy / "settings/MVGameSettings.json").string();
    EXPECT_TRUE(harness.log().Contains(file + ": _minNameLength: "));
    EXPECT_TRUE(harness.log().Contains(file + ": 1 malformed value; the code defaults stand for that key"));

    // Reached through the route that the settings name, so one malformed waypoint must not keep
    // the list or the settings from loading. Its scores fall back to the three code defaults.
    auto s01 = settings->waypointDataList()->GetWaypointData("S01");
    ASSERT_NE(s01, nullptr);
    EXPECT_EQ(s01->scoreAchievements(), (std::vector<std::int32_t>{4000, 5000, 6000}));
    EXPECT_TRUE(harness.log().Contains("S01.json: _scoreAchievements: expected an array"));

    auto tiers = engine::Assets::Get<StatNotificationSettings>("settings/online/StatNotificationSettings");
    ASSERT_NE(tiers, nullptr);
    // The two tiers in the file start at offsets 5 and 10, leaving ranks below 5 without a tier.
    // The whole table is then replaced by the built-in one, not patched, so the size must match
    // that table.
    EXPECT_EQ(tiers->stageRankTierSettings().size(), StatNotificationSettings::BuiltInTable().size());
    EXPECT_TRUE(
        harness.log().Contains("StatNotificationSettings.json: _stageRankTierSettings: the first tier must "
                               "start at offset 0; the built-in "
                               "tier table is used"));
    std::filesystem::remove_all(copy);
}

}  // namespace
}  // namespace morvella
