// The video timeline of "GlobalScene" on the game's own bumpers: each clip decodes with its
// size and length, a preparation prepares the players the chosen bumper's clips name (and
// awaits none already prepared), and a break plays both parts on real time, each video shown
// while it plays; a timeline without bumpers plays nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "core/save/SaveDataStream.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/video/VideoPlayer.h"
#include "stage/GameMain.h"
#include "support/Harness.h"
#include "ui/GlobalAdsManager.h"
#include "ui/RawImageVideoPlayer.h"
#include "ui/VideoPlayerProvider.h"
#include "ui/VideoTimeline.h"

namespace morvella::testing {
namespace {

// Each test gets a freshly loaded scene and reaches the timeline and provider through the ads
// manager. A fatal failure in SetUp skips the test body, while TearDown still runs and restores
// the static switches.
class VideoTimelineTest : public ::testing::Test {
protected:
    VideoTimelineTest() : harness({.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true}) {}
    void SetUp() override {
        // The switch is static, so it goes on before the scene loads and is put back in TearDown;
        // otherwise later tests in the same process would inherit it.
        engine::VideoPlayer::set_waitForDecoding(true);
        harness.Load("GlobalScene");
        harness.Step(2);
        ASSERT_NE(GlobalAdsManager::instance(), nullptr);
        timeline = dynamic_cast<VideoTimeline*>(GlobalAdsManager::instance()->videoTimeline());
        ASSERT_NE(timeline, nullptr);
        provider = dynamic_cast<VideoPlayerProvider*>(timeline->provider());
        ASSERT_NE(provider, nullptr);
    }
    void TearDown() override {
        engine::Time::set_timeScale(1);
        engine::VideoPlayer::set_waitForDecoding(false);
    }
    // Runs one preparation, stepping at most 120 frames, and answers whether it ended within them.
    // Tests that need chosen settings or prepared players call it first.
    bool Prepare() {
        engine::RoutineHandle preparing = timeline->StartRoutine(timeline->PrepareRoutine());
        return harness.StepUntil([&] { return !preparing.IsRunning(); }, 120);
    }

    Harness harness;
    VideoTimeline* timeline = nullptr;
    VideoPlayerProvider* provider = nullptr;
};

TEST_F(VideoTimelineTest, EachClipDecodesWithItsSizeAndLength) {
    struct Row {
        const char* name;
        double seconds;
    };
    // At 15 pictures a second, 24 pictures last 1.6 s and 18 last 1.2 s.
    for (const Row& row : {Row{"BumperOpen", 24.0 / 15}, Row{"BumperClose", 18.0 / 15}}) {
        SCOPED_TRACE(row.name);
        engine::VideoPlayer* player = provider->GetVideoPlayer(row.name);
        ASSERT_NE(player, nullptr);
        EXPECT_FALSE(player->sceneObject()->activeSelf()) << "the provider switches its players off";
        player->sceneObject()->SetActive(true);
        player->Prepare();
        ASSERT_TRUE(harness.StepUntil([&] { return player->isPrepared(); }, 60));
        // The tolerance is just over one picture, 1/15 s or about 0.067 s.
        EXPECT_NEAR(player->length(), row.seconds, 0.07);
        player->set_skipOnDrop(false);
        int shown = 0;
        bool ended = false;
        // Both listeners capture locals of this loop pass, while the player belongs to the scene
        // and lives on, so they are removed below before the locals go.
        const int frameListener = player->frameReady().AddListener([&shown] { ++shown; });
        const int endListener = player->loopPointReached().AddListener([&ended] { ended = true; });
        player->Play();
        harness.Step(1);
        EXPECT_EQ(player->width(), 180);
        EXPECT_EQ(player->height(), 320);
        ASSERT_TRUE(harness.StepUntil([&] { return ended; }, 3 * 60));
        // Rounding takes away the floating-point error of dividing by 15 and multiplying back, so
        // the counts compare as exactly 24 and 18.
        EXPECT_EQ(shown, std::lround(row.seconds * 15)) << "every picture, played to its end";
        player->frameReady().RemoveListener(frameListener);
        player->loopPointReached().RemoveListener(endListener);
    }
}

TEST_F(VideoTimelineTest, APreparationPreparesTheChosenBumpersPlayersOnce) {
    ASSERT_TRUE(Prepare());
    ASSERT_NE(timeline->settings(), nullptr);
    for (const char* name : {"BumperOpen", "BumperClose"}) {
        engine::VideoPlayer* player = provider->GetVideoPlayer(name);
        EXPECT_TRUE(player->isPrepared()) << name;
        EXPECT_TRUE(player->sceneObject()->activeSelf()) << name;
    }
    EXPECT_TRUE(timeline->preparingVideoPlayers().empty());

    engine::RoutineHandle again = timeline->StartRoutine(timeline->PrepareRoutine());
    // StartRoutine runs the routine up to its first wait before returning, so the list already
    // shows what this second run chose to await.
    EXPECT_TRUE(timeline->preparingVideoPlayers().empty()) << "prepared players are not awaited";
    harness.Step(1);
    EXPECT_FALSE(again.IsRunning()) << "done in its one frame";
}

TEST_F(VideoTimelineTest, ABreakPlaysBothPartsOnRealTimeShowingEachVideoWhileItPlays) {
    ASSERT_TRUE(Prepare());
    const int began = SaveDataStream::TryGetOrLoadPlayerSaveData()->adsStat().beganVideosCount();
    // The break runs under the time scale of a paused game, so it passes only if its timing does
    // not hang on game time.
    engine::Time::set_timeScale(GameMain::PausedTimeScale);
    int completed = 0;
    engine::RoutineHandle playing =
        timeline->StartRoutine(timeline->PlayRoutine([&completed](BaseVideoTimeline*) { ++completed; }));
    // Read before any step: the break is counted as the routine starts, not when its videos end.
    EXPECT_EQ(SaveDataStream::TryGetOrLoadPlayerSaveData()->adsStat().beganVideosCount(), began + 1);

    bool shownWhilePlaying[2] = {false, false};
    bool shownWhileStill = false;
    const char* names[2] = {"BumperOpen", "BumperClose"};
    // The condition doubles as a probe: it samples both images and only then asks whether the
    // routine has ended, so the final state is sampled as well.
    ASSERT_TRUE(harness.StepUntil(
        [&] {
            for (int i = 0; i < 2; ++i) {
                engine::VideoPlayer* player = provider->GetVideoPlayer(names[i]);
                auto* shower = player->sceneObject()->GetComponent<RawImageVideoPlayer>();
                const bool shown = shower->image()->enabled();
                if (shown && player->isPlaying()) shownWhilePlaying[i] = true;
                // One sample of an image that is on while its player is not playing is enough to
                // fail, be it before, between or after the clips.
                if (shown && !player->isPlaying()) shownWhileStill = true;
            }
            return !playing.IsRunning();
        },
        6 * 60))
        << "about three seconds of video";
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(shownWhilePlaying[0]);
    EXPECT_TRUE(shownWhilePlaying[1]);
    EXPECT_FALSE(shownWhileStill) << "the image goes off at the clip's end";
    EXPECT_FALSE(harness.log().Contains("did not reach"));
}

TEST_F(VideoTimelineTest, WithoutBumpersNothingIsPreparedOrPlayed) {
    auto* empty = engine::SceneObject::Create("Empty")->AddComponent<VideoTimeline>();
    engine::RoutineHandle preparing = empty->StartRoutine(empty->PrepareRoutine());
    EXPECT_TRUE(preparing.IsRunning()) << "it takes at least a frame";
    harness.Step(1);
    EXPECT_FALSE(preparing.IsRunning());
    EXPECT_EQ(empty->settings(), nullptr);

    const int began = SaveDataStream::TryGetOrLoadPlayerSaveData()->adsStat().beganVideosCount();
    int completed = 0;
    engine::RoutineHandle playing =
        empty->StartRoutine(empty->PlayRoutine([&completed](BaseVideoTimeline*) { ++completed; }));
    // With no settings chosen the routine ends inside StartRoutine without calling the completion
    // callback, so a caller cannot rely on the callback to resume.
    EXPECT_FALSE(playing.IsRunning());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(SaveDataStream::TryGetOrLoadPlayerSaveData()->adsStat().beganVideosCount(), began);
}

}  // namespace
}  // namespace morvella::testing
