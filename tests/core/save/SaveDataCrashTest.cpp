/*
 * Kills a saving process at random moments and checks that the save file still holds one complete
 * record. Each round forks a child that saves higher and higher numbers until SIGKILL ends it,
 * after which the parent decodes the file. The highest number seen is carried from round to round,
 * so a file falling back to an older record is noticed too.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "SaveTestSupport.h"
#include "core/save/SaveDataStream.h"

namespace morvella::testing {
namespace {

// Record n of the child's saves: every field that changes says n.
void Stamp(PlayerSaveData& record, int n) {
    record.set_chapterIdx(n);
    record.set_playerName("player-" + std::to_string(n));
    record.set_stageAdsCountTillNext(n * 3);
}

// Holds only when all three fields come from the same Stamp: 7 needs player-7 and 21.
bool IsWritten(const PlayerSaveData& record) {
    const int n = record.chapterIdx();
    return n >= 0 && record.playerName() == "player-" + std::to_string(n) &&
           record.stageAdsCountTillNext() == n * 3;
}

TEST(SaveDataCrashTest, KillingAWriterAtRandomAlwaysLeavesAFileThatLoadsToAWrittenRecord) {
    SaveSandbox sandbox;
    auto record = SaveDataStream::TryGetOrLoadPlayerSaveData();
    // Record 0 is on disk before the first fork, so a child killed before its first save still
    // leaves a file to load.
    Stamp(*record, 0);
    SaveDataStream::SaveCachedData();

    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    int highest = 0;
    for (int round = 0; round < 1000; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no end, so the child never reaches the parent's checks. Its changes
            // stay in its own copy of the record.
            for (int n = highest + 1;; ++n) {
                Stamp(*record, n);
                SaveDataStream::SaveCachedData();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        PlayerSaveData loaded;
        std::string error;
        const std::string file = ReadAll(sandbox.playerFile());
        ASSERT_TRUE(SaveDataStream::TryDecodeFile(engine::AsBytes(file), kTestKey, kTestIv, loaded, error))
            << "round " << round << ": " << error;
        ASSERT_TRUE(IsWritten(loaded)) << "round " << round;
        // Equal is allowed, because the kill may come before the child has finished any save.
        ASSERT_GE(loaded.chapterIdx(), highest) << "never an older record than one already seen";
        highest = loaded.chapterIdx();
    }
}

}  // namespace
}  // namespace morvella::testing
