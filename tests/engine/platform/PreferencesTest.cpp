/*
 * Checks the key and string store that FilePreferences keeps in memory and writes to a JSON file
 * on Save. Tests open a second store on the same file to see what really reached the disk, apart
 * from what the first one holds. The fixture uses its own folder, named after the process id, and
 * a log capture for counting warnings.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "support/Harness.h"

namespace engine {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("morvella-prefs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        file = folder / "preferences.json";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Reads through the standard library rather than Files, so the check does not rely on the code
    // under test. A missing file gives an empty string.
    std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path folder;
    std::filesystem::path file;
    morvella::testing::LogCapture log;
};

TEST_F(PreferencesTest, StringsAreKeptByKeyAndWrittenOnlyBySave) {
    FilePreferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("Player"));
    EXPECT_EQ(prefs.GetString("Player", "none"), "none");
    prefs.SetString("Player", "one");
    prefs.SetString("Other", "two");
    prefs.SetString("Other", "three");
    prefs.DeleteKey("Missing");
    EXPECT_EQ(prefs.GetString("Other"), "three");
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written before Save";
    ASSERT_TRUE(prefs.Save());

    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    FilePreferences again(file);
    EXPECT_EQ(again.GetString("Player"), "one");
    again.DeleteKey("Player");
    EXPECT_FALSE(again.HasKey("Player"));
    // `again` dropped the key in memory only, so a new store built from the file still finds it.
    EXPECT_EQ(FilePreferences(file).GetString("Player"), "one") << "a delete is kept only once saved";
}

TEST_F(PreferencesTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    // Three kinds of damage: text that is not JSON, an object whose value is not a string, and
    // JSON that is not an object.
    for (const char* text : {"{not json", R"({"a": 1})", "[]"}) {
        SCOPED_TRACE(text);
        { std::ofstream(file) << text; }
        // Makes the warning count below apply to this round alone.
        log.Clear();
        FilePreferences prefs(file);
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 1);
        // The damaged text is kept unchanged under this name, and each round replaces the copy
        // from the one before.
        EXPECT_EQ(Read(folder / "preferences.damaged"), text);
    }
}

TEST_F(PreferencesTest, TheDefaultStoreLivesInTheDataFolder) {
    Files::SetDataFolder(folder);
    // Comes after SetDataFolder, so that the default store, made anew, uses the test's folder.
    Preferences::SetCurrent(nullptr);
    Preferences::Current().SetString("k", "v");
    EXPECT_TRUE(Preferences::Current().Save());
    EXPECT_EQ(Read(file), R"({"k":"v"})");
    // Drops the store tied to this folder, which TearDown is about to remove, so later tests do
    // not inherit it.
    Preferences::SetCurrent(nullptr);
    Files::SetDataFolder({});
}

}  // namespace
}  // namespace engine
