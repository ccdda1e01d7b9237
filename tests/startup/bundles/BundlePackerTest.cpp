/*
 * Packs a small source folder with BundlePacker, then checks the files it writes, the definitions
 * it refuses and the way its patterns match paths. The base fixture gives each test its own work
 * folder, the source files and a definition of three bundles, where "a" depends on "b" and "c"
 * holds the only scene. The tests call the packer's static functions directly, without adding the
 * loader or stepping frames.
 */
#include "engine/platform/AssetBundleManifest.h"
#include "engine/platform/BundleArchive.h"
#include "startup/bundles/AssetBundleReportList.h"
#include "startup/bundles/BundlePacker.h"
#include "startup/bundles/BundleTestSupport.h"

namespace morvella::testing {
namespace {

using ABL::BundleDefinition;
using ABL::BundlePacker;

class BundlePackerTest : public BundleTest {};

TEST_F(BundlePackerTest, TheSameInputsGiveTheSameBytes) {
    std::string error;
    std::map<std::string, std::string> first;
    // The runs write to different folders, out0 and out1, so bytes that depended on the output
    // path would show as a difference too.
    for (int run = 0; run < 2; ++run) {
        const std::filesystem::path out = work / ("out" + std::to_string(run));
        // Both runs pass the same fixed time, because the report stores it and a clock reading
        // could make the bytes differ.
        ASSERT_TRUE(BundlePacker::TryPack(definition, source, out, error, nullptr, 1700000000)) << error;
        for (const char* name : {"a", "b", "c", "Linux", "Report"}) {
            std::string bytes = ReadFile(out / "Linux" / name);
            ASSERT_FALSE(bytes.empty()) << name;
            if (run == 0)
                first[name] = bytes;
            else
                EXPECT_EQ(bytes, first[name]) << name;
        }
    }
    auto report = ABL::AssetBundleReportList::TryParse(first["Report"], error);
    ASSERT_TRUE(report) << error;
    EXPECT_EQ(report->timestamp, 1700000000);
    // The report's checksum for a bundle covers the whole bundle file as it lies on disk.
    EXPECT_EQ(report->GetCRC("c"), engine::Crypto::Crc32(engine::AsBytes(first["c"])));
}

TEST_F(BundlePackerTest, PatternsFindFilesAcrossAndWithinFolders) {
    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
    };
    const Case cases[] = {
        {"templates/**", "templates/a/b/c.json", true},
        {"templates/*.json", "templates/a.json", true},
        {"templates/*.json", "templates/a/b.json", false},
        {"scenes/M?p.json", "scenes/Map.json", true},
        {"**/Thing.json", "templates/shared/Thing.json", true},
        {"scenes/*", "sounds/x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BundlePacker::Matches(c.pattern, c.path), c.matches) << c.pattern << " " << c.path;
}

TEST_F(BundlePackerTest, RefusesBadDefinitionsWritingNothing) {
    struct Case {
        const char* what;
        std::vector<BundleDefinition::Bundle> bundles;
        const char* error;
    };
    const Case cases[] = {
        {"a bad name", {{"Scene_Map", {"scenes/Held.json"}, {}}}, "not a plain name"},
        {"a path name", {{"../x", {"scenes/Held.json"}, {}}}, "not a plain name"},
        {"a cycle", {{"x", {"scenes/Held.json"}, {"y"}}, {"y", {"templates/**"}, {"x"}}}, "cycle"},
        {"an unknown dependency", {{"x", {"scenes/Held.json"}, {"nowhere"}}}, "unknown bundle 'nowhere'"},
        {"a file in two bundles",
         {{"x", {"scenes/Held.json"}, {}}, {"y", {"scenes/*"}, {}}},
         "is in two bundles"},
        {"a missing file", {{"x", {"scenes/Nowhere.json"}, {}}}, "no file"},
        {"a pattern finding nothing", {{"x", {"nothing/**"}, {}}}, "no file"},
        {"a bundle twice", {{"x", {"scenes/Held.json"}, {}}, {"x", {"templates/**"}, {}}}, "defined twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        BundleDefinition bad{c.bundles};
        const std::filesystem::path out = work / "refused";
        EXPECT_FALSE(BundlePacker::TryPack(bad, source, out, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The cases share one output folder, so a manifest written by an earlier case would be
        // noticed here as well.
        EXPECT_FALSE(std::filesystem::exists(out / "Linux" / "Linux"));
    }
}

TEST_F(BundlePackerTest, APackagedFolderLeavesOutWhatTheBundlesHold) {
    std::string error;
    const std::filesystem::path packaged = work / "packaged";
    ASSERT_TRUE(BundlePacker::TryPackage(definition, source, packaged, "scene_", error, 1)) << error;
    EXPECT_FALSE(std::filesystem::exists(packaged / "scenes/Held.json"));
    EXPECT_TRUE(std::filesystem::exists(packaged / "AssetBundle/Linux/c"));
    EXPECT_TRUE(std::filesystem::exists(packaged / "AssetBundle/Linux/Linux"));
    // The settings are compared as raw text, so the space after each colon matters.
    std::string settings = ReadFile(packaged / "ABLRuntimeSettings");
    EXPECT_NE(settings.find("\"_useAssetBundle\": true"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\"_sceneAssetBundlePrefix\": \"scene_\""), std::string::npos) << settings;
}

}  // namespace
}  // namespace morvella::testing
