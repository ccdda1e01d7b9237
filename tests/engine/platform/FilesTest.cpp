/*
 * Checks the file helpers on a real temporary folder: replacing writes, permission bits,
 * whole-file reads, deletes and the choice of the data folder. DataFolderTest gives each test its
 * own folder and collects the warnings. Two tests change state that belongs to the whole process,
 * the umask and the environment, and put it back themselves.
 */
#include <sys/stat.h>

#include <cstdlib>

#include "PlatformTestSupport.h"
#include "engine/platform/Files.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

using FilesTest = DataFolderTest;

// The mask keeps only the permission bits, so files and folders can be compared alike. If stat
// fails, the expectation reports it and the zeroed struct yields 0.
unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

std::string ReadText(const fs::path& path) {
    std::string text;
    EXPECT_TRUE(Files::TryReadText(path, text)) << path;
    return text;
}

TEST_F(FilesTest, WriteInterruptedBeforeRenameLeavesOldFileWhole) {
    fs::path save = Files::DataFolder() / "player";
    ASSERT_TRUE(Files::TryWriteReplacing(save, std::string_view("old record"), FileMode::OwnerOnly));

    // With this set, a write fails just before the rename that would put the new content in place,
    // so the target keeps its old text.
    Files::SetInterruptBeforeRenameForTesting(true);
    std::string error;
    EXPECT_FALSE(
        Files::TryWriteReplacing(save, std::string_view("new record, longer"), FileMode::OwnerOnly, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadText(save), "old record");

    // The next write after the "crash" replaces both the file and the left-over temporary.
    Files::SetInterruptBeforeRenameForTesting(false);
    ASSERT_TRUE(Files::TryWriteReplacing(save, std::string_view("newest"), FileMode::OwnerOnly));
    EXPECT_EQ(ReadText(save), "newest");
    int files = 0;
    for ([[maybe_unused]] auto& entry : fs::directory_iterator(Files::DataFolder())) ++files;
    // Only "player" may remain; a second file would be a temporary left behind.
    EXPECT_EQ(files, 1);
}

TEST_F(FilesTest, OwnerOnlyWriteReplacesAWiderMode) {
    // Neither parent folder exists yet, so the write has to create them. The umask is set to 022
    // so that the expected 0644 does not depend on the shell that starts the tests.
    fs::path path = folder() / "nested" / "folder" / "player";
    ::mode_t old = ::umask(022);
    ASSERT_TRUE(Files::TryWriteReplacing(path, std::string_view("shared"), FileMode::Shared));
    EXPECT_EQ(ModeOf(path), 0644u);
    // The file already exists as 0644, and the replacement must not take over that wider mode.
    ASSERT_TRUE(Files::TryWriteReplacing(path, std::string_view("private"), FileMode::OwnerOnly));
    ::umask(old);
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(ReadText(path), "private");
}

TEST_F(FilesTest, ReadsWholeFilesAndReportsFailures) {
    fs::path path = folder() / "bytes.bin";
    // Zero bytes, a UTF-8 byte order mark, a newline and 0xFF would reveal a read that stops early
    // or treats the data as text.
    const Bytes written = {0x00, 0xEF, 0xBB, 0xBF, 0x0A, 0x00, 0xFF};
    ASSERT_TRUE(Files::TryWriteReplacing(path, ByteView(written)));
    Bytes read;
    ASSERT_TRUE(Files::TryReadBytes(path, read));
    EXPECT_EQ(read, written);

    std::string text = "stale";
    std::string error;
    EXPECT_FALSE(Files::TryReadText(folder() / "missing", text, &error));
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(warnings().empty()) << "a missing file is not worth a warning";

    // A folder exists but cannot be read as a file, so unlike a missing file this does add a
    // warning.
    EXPECT_FALSE(Files::TryReadText(folder(), text, &error));
    EXPECT_EQ(warnings().size(), 1u);
}

TEST_F(FilesTest, DeleteIsTrueOnceTheFileIsGone) {
    fs::path path = folder() / "file";
    ASSERT_TRUE(Files::TryWriteReplacing(path, std::string_view("x")));
    EXPECT_TRUE(Files::TryDelete(path));
    EXPECT_FALSE(Files::Exists(path));
    // The result tells that the file is absent, not that this call removed it.
    EXPECT_TRUE(Files::TryDelete(path));
}

TEST_F(FilesTest, DataFolderFollowsXdgDataHomeElseHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied because setenv may invalidate what getenv returned. The two pointers are later used
    // only to tell a variable that was unset from one that was empty.
    std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";

    ::setenv("XDG_DATA_HOME", (folder() / "xdg").c_str(), 1);
    ::setenv("HOME", (folder() / "home").c_str(), 1);
    // An empty path drops the folder set by the fixture, so the location is worked out from the
    // environment again.
    Files::SetDataFolder({});
    EXPECT_EQ(Files::DataFolder(), folder() / "xdg" / "morvella");
    EXPECT_TRUE(fs::is_directory(Files::DataFolder()));
    EXPECT_EQ(ModeOf(Files::DataFolder()), 0700u);

    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    Files::SetDataFolder({});
    // A relative XDG_DATA_HOME is ignored and HOME decides instead.
    EXPECT_EQ(Files::DataFolder(), folder() / "home" / ".local" / "share" / "morvella");

    Files::SetDataFolder(folder() / "chosen");
    EXPECT_EQ(Files::DataFolder(), folder() / "chosen");

    savedXdg ? ::setenv("XDG_DATA_HOME", xdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    savedHome ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace engine::test
