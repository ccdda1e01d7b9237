// The stage's video break in the game's own first stage, booted as `--scene Main` boots it,
// with breaks on in the save record and the break due: it starts in the fall's band, saves
// the next count first, freezes and silences the stage on its own clips and gives it back.

#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/MVAudioSettings.h"
#include "chain/MVWorldObject.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "map/MapWaypointDataList.h"
#include "stage/GameMain.h"
#include "stage/levels/BaseStartingPosition.h"
#include "startup/SceneBooter.h"
#include "support/Harness.h"
#include "ui/RawImageVideoPlayer.h"
#include "ui/StageAdsManager.h"

namespace morvella::testing {
namespace {

// Plays one whole video break in the real first stage and compares the game before, during and
// after it. A tap starts the fall, the stage's own trigger fires at a set share of the way down,
// and the test then waits for the freeze, for a video picture and for the end. The time scale and
// control are noted after the trigger fires but before the freeze, as those are the values to be
// given back. The boot hook goes in before the scene loads, and the static settings are reset at
// the end because they outlive the harness.
TEST(VideoBreakFlow, TheFirstStagesBreakStartsInItsBandAndGivesThePlayBack) {
    Harness harness({.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true, .drawEvery = 0});
    engine::VideoPlayer::set_waitForDecoding(true);
    SceneBooter::InstallBootHook();
    harness.Load("Main");
    harness.Step(120);
    std::shared_ptr<PlayerSaveData> record = SaveDataStream::TryGetOrLoadPlayerSaveData();
    record->set_isEnabledAds(true);
    // A count of 0 makes the break due on this run. It is set on the live record after the boot,
    // before the tap that starts the fall.
    record->set_stageAdsCountTillNext(0);
    // The score-driven break would come first; this is the stage's.
    engine::Destroy(engine::FindObject("VideoTimelineTrigger"));
    auto* ads = engine::FindFirstObjectOfType<StageAdsManager>();
    ASSERT_NE(ads, nullptr);
    GameMain* main = GameMain::instance();
    ASSERT_NE(main, nullptr);
    auto mixer = MVGameSettings::main()->audioSettings()->globalMixer();
    auto volume = [&mixer](const char* name) {
        float value = 1;
        EXPECT_TRUE(mixer->GetFloat(name, value));
        return value;
    };

    harness.Tap({270, 480});
    ASSERT_TRUE(harness.StepUntil([&] { return ads->hasPlayed(); }, 60 * 60)) << "the head reaches the band";
    // Progress runs from 0 at the start height to 1 at the bottom, here -600. The trigger fires on
    // the first frame from 0.5 on, and the upper check allows for the distance fallen within that
    // frame.
    const float startY = BaseStartingPosition::instance()->GetStartingPosition().y;
    const float progress =
        StageAdsManager::Progress(MVRuntimeData::PlayerObject()->transform().position().y, startY, -600);
    EXPECT_GE(progress, 0.5f);
    EXPECT_LE(progress, 0.6f) << "the first frame in the band";
    // Reads the record back from the file instead of using the one in memory, so it proves that
    // the new count was written before the freeze.
    const int saved = SaveDataStream::LoadPlayerSaveData()->stageAdsCountTillNext();
    EXPECT_GE(saved, 10) << "drawn and saved before the video shows";
    EXPECT_LT(saved, 20);
    const float timeScale = engine::Time::timeScale();
    const bool control = MVRuntimeData::CanControlPlayer();

    ASSERT_TRUE(harness.StepUntil([&] { return engine::Time::timeScale() < 1e-6f; }, 120)) << "prepared";
    EXPECT_FALSE(MVRuntimeData::CanControlPlayer());
    EXPECT_FLOAT_EQ(volume("SEVolume"), -80);
    EXPECT_FLOAT_EQ(volume("BGMVolume"), -80);
    ASSERT_TRUE(harness.StepUntil(
        [&] {
            // An enabled image alone could still be blank. A player past frame 6 shows that the
            // video is really advancing while the game's time stands almost still.
            for (auto* shower : engine::FindObjectsOfType<RawImageVideoPlayer>())
                if (shower->image()->enabled() && shower->player()->frame() > 6) return true;
            return false;
        },
        120));
    if (const char* picture = std::getenv("MORVELLA_VIDEO_BREAK_PICTURE")) harness.SavePicture(picture);

    ASSERT_TRUE(harness.StepUntil([&] { return !ads->isRunning(); }, 8 * 60)) << "two parts of video";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), timeScale);
    EXPECT_EQ(MVRuntimeData::CanControlPlayer(), control);
    EXPECT_FLOAT_EQ(volume("SEVolume"), 0);
    EXPECT_FLOAT_EQ(volume("BGMVolume"), 0);
    EXPECT_EQ(SaveDataStream::TryGetOrLoadPlayerSaveData()->adsStat().beganVideosCount(), 1);

    engine::VideoPlayer::set_waitForDecoding(false);
    MVGameSettings::main()->waypointDataList()->set_selected(nullptr);
    MVGameSettings::set_main(nullptr);
    MVRuntimeData::Initialize();
}

}  // namespace
}  // namespace morvella::testing
