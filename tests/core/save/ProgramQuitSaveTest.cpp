/*
 * Runs the built program as a child process and judges it by its exit status, its console text and
 * the player's save file. The child's output goes to a file in a sandbox folder, which the parent
 * reads back. One test stops a running game with SIGTERM and expects a save on the way out; the
 * other lets it run five frames over a folder it cannot write and expects errors on the console.
 * Both are skipped when the program is not found.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "SaveTestSupport.h"

namespace morvella::testing {
namespace {

// Derives the program's place from the test binary's own: build/tests/x leads to
// build/src/app/morvella. If the link cannot be read the path is empty, which does not exist, so
// the callers skip.
std::filesystem::path Program() {
    std::error_code code;
    auto self = std::filesystem::read_symlink("/proc/self/exe", code);
    return code ? std::filesystem::path() : self.parent_path().parent_path() / "src/app/morvella";
}

// Waits (a bounded while) until `file` holds `text`.
bool WaitForText(const std::filesystem::path& file, const std::string& text) {
    // 600 tries with 50 ms between them give the program about 30 seconds before the wait gives
    // up.
    for (int i = 0; i < 600; ++i) {
        if (ReadAll(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(ProgramQuitSaveTest, SigtermToAHeadlessRunSavesThroughTheQuit) {
    const std::filesystem::path program = Program();
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "the program is not built beside the tests";
    SaveSandbox sandbox;
    const std::filesystem::path output = sandbox.folder() / "output.txt";
    const std::string assets = MORVELLA_TEST_ASSETS "/save";
    const std::string data = (sandbox.folder() / "data").string();

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Both output streams share one descriptor, so they land in one file. The environment is
        // changed only in the child, and the dummy drivers let SDL start without a display or
        // sound device. The _exit is reached only when execl fails, and it keeps the child from
        // running the test process's exit handlers.
        int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::execl(program.c_str(), program.c_str(), "--headless", "--verbose", "--assets", assets.c_str(),
                "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The signal is sent only after the record is loaded or the wait has run out. The child is
    // stopped and reaped before the assertion, so a failed start leaves no process behind.
    const bool started = WaitForText(output, "Loaded json: ");
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(started) << ReadAll(output);
    // WIFEXITED tells an orderly exit from a death by the signal itself.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadAll(output);
    EXPECT_NE(ReadAll(output).find("Saved json: "), std::string::npos) << ReadAll(output);

    // The log line alone would not prove a usable file, so the record is decoded from disk as
    // well.
    PlayerSaveData record;
    std::string error;
    const std::string file = ReadAll(std::filesystem::path(data) / "player");
    EXPECT_TRUE(SaveDataStream::TryDecodeFile(engine::AsBytes(file), kTestKey, kTestIv, record, error))
        << error;
    EXPECT_FALSE(record.initialBoot());
}

// The player's own run: no --verbose, so the game's log is off, and a data folder the game may
// not write. The failed saves (after loading, and at quit) are errors on the console all the same.
TEST(ProgramQuitSaveTest, AFailedSaveIsAnErrorOnTheConsoleWithoutVerbose) {
    const std::filesystem::path program = Program();
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "the program is not built beside the tests";
    SaveSandbox sandbox;
    const std::filesystem::path output = sandbox.folder() / "output.txt";
    const std::filesystem::path data = sandbox.folder() / "data";
    const std::string assets = MORVELLA_TEST_ASSETS "/save";
    std::filesystem::create_directories(data);
    constexpr uid_t kNobody = 65534;
    // Root writes anywhere: the program then runs as "nobody", who does not own the folder.
    if (::geteuid() == 0 && ::chown(sandbox.folder().c_str(), kNobody, kNobody) != 0)
        GTEST_SKIP() << "cannot hand the sandbox to an unprivileged user";
    // Read and execute without write for everyone. The folder is made by the test's user, so a
    // child running as another user cannot give itself the right to write.
    std::filesystem::permissions(
        data, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                  std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                  std::filesystem::perms::others_read | std::filesystem::perms::others_exec);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Opened before the user changes, since the descriptor stays usable after the privileges
        // are gone.
        int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        // The group goes first, because after setuid the process may no longer change it. Status
        // 126 marks this failure apart from 127, which means the program could not be started.
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(126);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::execl(program.c_str(), program.c_str(), "--headless", "--frames", "5", "--assets", assets.c_str(),
                "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string console = ReadAll(output);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 126) GTEST_SKIP() << "cannot take on the user's id";
    // A failed save is reported but does not change the exit status.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << console;
    EXPECT_NE(console.find("cannot write " + (data / "player").string()), std::string::npos) << console;
    EXPECT_NE(console.find("the game could not be saved"), std::string::npos) << console;
    EXPECT_EQ(console.find("Loaded json"), std::string::npos) << "a debug line without --verbose:\n"
                                                              << console;
    EXPECT_FALSE(std::filesystem::exists(data / "player"));
}

}  // namespace
}  // namespace morvella::testing
