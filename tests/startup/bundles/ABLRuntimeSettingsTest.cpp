/*
 * Checks how the bundle settings are read, kept and written, and how they and the platform become
 * root addresses and folder names. LoadSettings fills whatever pointer it is handed, while
 * ABLUtility::GetABLSettings loads into the one record that ABLRuntimeSettings::instance()
 * returns. The asset folder decides which settings file that shared load finds, and the running
 * platform decides the form of packaged addresses. Both are global state that the tests change
 * freely, because the StartupTest fixture puts them back afterwards.
 */
#include <filesystem>

#include "startup/StartupTestSupport.h"
#include "startup/bundles/ABLRuntimeSettings.h"
#include "startup/bundles/ABLUtility.h"
#include "startup/bundles/StreamingAssetsPath.h"

namespace morvella::testing {
namespace {

using ABL::ABLRuntimeSettings;
using ABL::ABLUtility;
using ABL::AssetBundleLocation;
using ABL::RuntimePlatform;
using ABL::SimulationPlatform;

using ABLRuntimeSettingsTest = StartupTest;

// A missing or unparsable file still yields a usable record holding the defaults, never a null
// pointer. The caller can only tell the two apart by the warning.
TEST_F(ABLRuntimeSettingsTest, SettingsFromTheFile) {
    struct Case {
        const char* name;
        std::string file;
        bool useAssetBundle;
        bool parseWarning;
    };
    const Case cases[] = {
        {"no file", kStartupAssets + "/ABLRuntimeSettings", false, false},
        {"bundles on", kStartupAssets + "/abl/on/ABLRuntimeSettings", true, false},
        {"unparsable", kStartupAssets + "/abl/bad/ABLRuntimeSettings", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.log().Clear();
        // Starts null for each case. A load without a file keeps an existing record as it is, so a
        // pointer shared between cases would carry the values of the one before.
        std::shared_ptr<ABLRuntimeSettings> settings;
        ABLRuntimeSettings::LoadSettings(settings, c.file);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->useAssetBundle(), c.useAssetBundle);
        // From here to the prefix the values are the same in all three cases; only the bundle
        // switch and the parse warning differ.
        EXPECT_TRUE(settings->loadAllAssetBundlesWhenToInitialize());
        EXPECT_TRUE(settings->allowCaching());
        EXPECT_EQ(settings->locationURI().location, AssetBundleLocation::StreamingAssets);
        EXPECT_EQ(settings->locationURI().localURI, "");
        EXPECT_EQ(settings->locationURI().webURI, "");
        EXPECT_EQ(settings->sceneAssetBundleName(), "");
        EXPECT_EQ(settings->sceneAssetBundlePrefix(), "");
        EXPECT_EQ(harness.log().Contains("Json parser error occured"), c.parseWarning);
        // A missing file is silent, with 0 warnings; an unparsable one gives exactly 1.
        EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), c.parseWarning ? 1 : 0);
    }
}

// Follows the shared record from null, through its first load, to a second load that finds no
// file. The order matters: instance() has to be asked before anything has loaded.
TEST_F(ABLRuntimeSettingsTest, TheRecordIsMissingBeforeAnyLoadAndReloadedInPlaceAfter) {
    harness.ExpectErrors("ABL Runtime Settings dose not load.");
    EXPECT_EQ(ABLRuntimeSettings::instance(), nullptr);
    EXPECT_TRUE(harness.log().Contains("ABL Runtime Settings dose not load."));
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Error), 1);

    // Moving the asset folder is what makes the next GetABLSettings find a file with bundles
    // switched on.
    engine::Files::SetAssetFolder(kStartupAssets + "/abl/on");
    auto loaded = ABLUtility::GetABLSettings();
    EXPECT_TRUE(loaded->useAssetBundle());
    EXPECT_EQ(ABLRuntimeSettings::instance(), loaded);
    // Without a file the next load leaves the same record as it was.
    engine::Files::SetAssetFolder(kStartupAssets);
    // The same pointer comes back, so code that kept the record from an earlier load still looks
    // at the current one.
    EXPECT_EQ(ABLUtility::GetABLSettings(), loaded);
    // Still on: a missing file does not set the values back to their defaults.
    EXPECT_TRUE(loaded->useAssetBundle());
    // The count has stayed at 1, so asking for the record after a load logs no further error.
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Error), 1);
}

TEST_F(ABLRuntimeSettingsTest, SavedSettingsReadBackAndAFailedWriteIsLogged) {
    harness.ExpectErrors("ABLRuntimeSettings: Not a directory");
    auto settings = std::make_shared<ABLRuntimeSettings>();
    settings->set_useAssetBundle(true);
    settings->set_sceneAssetBundlePrefix("sc_");
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "morvella-abl-settings";
    // Removes what an interrupted run may have left. It also means the folder does not exist when
    // SaveSettings is called, so the save has to create it.
    std::filesystem::remove_all(folder);
    ABLRuntimeSettings::SaveSettings(settings, folder / "ABLRuntimeSettings");
    // A second, empty pointer, so the values checked below can only have come from the written
    // file.
    std::shared_ptr<ABLRuntimeSettings> read;
    ABLRuntimeSettings::LoadSettings(read, folder / "ABLRuntimeSettings");
    EXPECT_TRUE(read->useAssetBundle());
    EXPECT_EQ(read->sceneAssetBundlePrefix(), "sc_");

    // A folder that is a file cannot hold the settings.
    ABLRuntimeSettings::SaveSettings(settings, folder / "ABLRuntimeSettings" / "ABLRuntimeSettings");
    EXPECT_TRUE(harness.log().Contains("File IO error occured."));
    std::filesystem::remove_all(folder);
}

TEST_F(ABLRuntimeSettingsTest, RootAddressesOfTheBundles) {
    // Absolute, normalized and with forward slashes, the form in which the path appears inside the
    // expected addresses.
    const std::string packaged =
        std::filesystem::absolute(kStartupAssets).lexically_normal().generic_string();
    struct Case {
        const char* name;
        AssetBundleLocation location;
        const char* address;
        RuntimePlatform platform;
        std::string expected;
    };
    const Case cases[] = {
        {"web", AssetBundleLocation::Web, "https://cdn.example/bundles", RuntimePlatform::LinuxPlayer,
         "https://cdn.example/bundles/"},
        {"web with /", AssetBundleLocation::Web, "https://cdn.example/bundles/", RuntimePlatform::LinuxPlayer,
         "https://cdn.example/bundles/"},
        {"local", AssetBundleLocation::Local, "/srv/bundles", RuntimePlatform::LinuxPlayer, "/srv/bundles/"},
        {"packaged on Linux", AssetBundleLocation::StreamingAssets, "", RuntimePlatform::LinuxPlayer,
         packaged + "/AssetBundle/"},
        {"packaged on Android", AssetBundleLocation::StreamingAssets, "", RuntimePlatform::Android,
         "jar:file://" + packaged + "!/assets/AssetBundle/"},
        {"web unset", AssetBundleLocation::Web, "", RuntimePlatform::LinuxPlayer, ""},
        {"local unset", AssetBundleLocation::Local, "", RuntimePlatform::LinuxPlayer, ""},
        {"unknown location", static_cast<AssetBundleLocation>(7), "x", RuntimePlatform::LinuxPlayer, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ABLUtility::set_runningPlatform(c.platform);
        ABL::AssetBundleLocationURI uri;
        // The address goes to the field its location reads, and to webURI for the rest. The
        // unknown location thus has "x" set and must still give an empty result.
        uri.location = c.location;
        (c.location == AssetBundleLocation::Local ? uri.localURI : uri.webURI) = c.address;
        EXPECT_EQ(uri.GetAssetBundleURI(), c.expected);
    }
    EXPECT_EQ(ABL::StreamingAssetsPath::GetStandardPath(), "file://" + packaged + "/");
    EXPECT_EQ(ABL::StreamingAssetsPath::GetRootPathOnSwitch(), "file:///" + packaged + "/");
}

TEST_F(ABLRuntimeSettingsTest, PlatformFolderNames) {
    const std::pair<RuntimePlatform, const char*> running[] = {
        {RuntimePlatform::LinuxPlayer, "Linux"}, {RuntimePlatform::Android, "Android"},
        {RuntimePlatform::IPhonePlayer, "iOS"},  {RuntimePlatform::WindowsPlayer, "Windows"},
        {RuntimePlatform::OSXPlayer, "OSX"},     {RuntimePlatform::PS4, "PS4"},
        {RuntimePlatform::XboxOne, "XboxOne"},   {RuntimePlatform::Switch, "Switch"},
        {RuntimePlatform::Editor, ""},
    };
    // Asked before the loop sets a platform, so this is the value the program starts with.
    EXPECT_EQ(ABLUtility::GetPlatformName(), "Linux") << "this program runs on Linux";
    for (auto [platform, name] : running) {
        SCOPED_TRACE(name);
        // The name follows this global setting, so it is set before each of the two queries.
        ABLUtility::set_runningPlatform(platform);
        EXPECT_EQ(ABLUtility::GetPlatformName(), name);
        // Android is passed in each round, yet the name of the running platform is expected, even
        // the empty one for Editor.
        EXPECT_EQ(ABLUtility::GetPlatformName(RuntimePlatform::Android, true), name)
            << "arguments are not consulted";
    }
    const std::pair<SimulationPlatform, const char*> simulated[] = {
        {SimulationPlatform::Android, "Android"}, {SimulationPlatform::iOS, "iOS"},
        {SimulationPlatform::Windows, "Windows"}, {SimulationPlatform::OSX, "OSX"},
        {SimulationPlatform::Switch, "Switch"},   {SimulationPlatform::PS4, "PS4"},
        {SimulationPlatform::XboxOne, "XboxOne"}, {static_cast<SimulationPlatform>(99), ""},
    };
    // This lookup does use its argument. The loop above left the running platform at Editor, whose
    // own name is empty, and the names still come out right.
    for (auto [platform, name] : simulated) EXPECT_EQ(ABLUtility::GetPlatformForAssetBundle(platform), name);
}

}  // namespace
}  // namespace morvella::testing
