// A video break around a timeline that only waits: what the break changes and gives back
// (header, control, time scale, volumes), its order against a pause and the stage's slow
// motion, the preparation's time-out, the score-driven trigger's counts and its guard, and
// when the stage's trigger starts one. Then the real timeline on bumpers without videos: a
// long after part, and parts that never finish.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio/MVAudioSettings.h"
#include "chain/MVWorldObject.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapWaypointData.h"
#include "stage/GameMain.h"
#include "stage/ending/RecordUpdate.h"
#include "stage/scoring/ScoreData.h"
#include "support/Harness.h"
#include "ui/BaseMenu.h"
#include "ui/BaseVideoTimeline.h"
#include "ui/GlobalAdsManager.h"
#include "ui/StageAdsManager.h"
#include "ui/VideoBreak.h"
#include "ui/VideoTimeline.h"
#include "ui/VideoTimelineTrigger.h"

namespace morvella {

// Prepares for a number of frames (or never) and plays for a time of real time, noting what
// the game looked like while it played.
class SpyTimeline : public BaseVideoTimeline {
public:
    int prepareFrames = 2;
    // Takes precedence over prepareFrames: the preparation loop then has no end of its own, and
    // the break has to give up on it.
    bool prepareForever = false;
    float playSeconds = 1;
    int prepareCalls = 0;
    int playCalls = 0;
    // Starts at a value no break would set, as control below starts at true. A check on either
    // therefore fails if the play routine never ran.
    float timeScaleWhilePlaying = -1;
    bool controlWhilePlaying = true;

    // Counts the call before the first wait, so a break that is still preparing already shows up
    // in prepareCalls.
    engine::Routine PrepareRoutine() override {
        ++prepareCalls;
        for (int i = 0; prepareForever || i < prepareFrames; ++i) co_await engine::NextFrame();
    }
    // Notes the time scale and control once, on entry, when the break must already have frozen the
    // game. It leaves the completion callback alone; the routine's own end is what finishes the
    // play.
    engine::Routine PlayRoutine(const OnComplete& /*onComplete*/) override {
        ++playCalls;
        timeScaleWhilePlaying = engine::Time::timeScale();
        controlWhilePlaying = MVRuntimeData::CanControlPlayer();
        float played = 0;
        while (played < playSeconds) {
            co_await engine::NextFrame();
            // Has to be unscaled time: the game is almost frozen here, and scaled time would take
            // far too long to add up to playSeconds.
            played += engine::Time::unscaledDeltaTime();
        }
    }
};
MV_REGISTER_COMPONENT(SpyTimeline);

// Keeps only the latest state of each pair of calls, so a test can tell whether the header is
// hidden and switched off now, not how often that happened.
class SpyMenu : public BaseMenu {
public:
    bool shown = true;
    bool interactable = true;
    void ShowImmediate() override { shown = true; }
    void HideImmediate() override { shown = false; }
    void TurnUIElementOn() override { interactable = true; }
    void TurnUIElementOff() override { interactable = false; }
};
MV_REGISTER_COMPONENT(SpyMenu);

namespace testing {
namespace {

// The mixer value of a silenced volume. One that is switched on reads 0.
constexpr float kOff = -80;

// Loads a rig with two score triggers that share one spy timeline, so a test controls how long the
// preparation and the play last and sees what the game was like in between.
class VideoBreakTest : public ::testing::Test {
protected:
    // The save store gets its settings here because SetUp already loads the record. The private
    // data folder keeps the saved files of these tests apart from others.
    VideoBreakTest() : harness({.privateDataFolder = true}) {
        auto cipher = std::make_shared<SaveDataStreamSettings>();
        cipher->set_key("TestKey012345678");
        cipher->set_iv("TestIv0123456789");
        SaveDataStream::set_settings(cipher);
    }
    // The settings and the record are in place before the rig loads, so its objects find them on
    // their first frame. One test calls this again for each of its rows, so it has to work on a
    // process that has already run a break.
    void SetUp() override {
        MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("ui/ads/GameSettings"));
        ASSERT_NE(MVGameSettings::main(), nullptr);
        mixer = MVGameSettings::main()->audioSettings()->globalMixer();
        ASSERT_NE(mixer, nullptr);
        record = SaveDataStream::TryGetOrLoadPlayerSaveData();
        record->set_isEnabledAds(true);
        // Any value but 0 would do: a break that starts sets it to 0, and a refused one leaves the
        // 5 to be seen.
        record->set_playTimeForBeforeAds(5);
        harness.Load("VideoBreakRig");
        harness.Step(1);
        // The cast gives null if the rig holds another kind of timeline; the assertion below
        // catches that together with the other lookups.
        timeline = dynamic_cast<SpyTimeline*>(GlobalAdsManager::instance()->videoTimeline());
        header = engine::FindFirstObjectOfType<SpyMenu>();
        trigger = engine::FindObject("Trigger")->GetComponent<VideoTimelineTrigger>();
        trigger2 = engine::FindObject("Trigger2")->GetComponent<VideoTimelineTrigger>();
        ASSERT_TRUE(timeline && header && trigger && trigger2);
        MVRuntimeData::set_CanControlPlayer(true);
    }
    // Resets what is static and would reach the next test. It is safe to call twice, which happens
    // when a test also calls it after each row.
    void TearDown() override {
        engine::Time::set_timeScale(1);
        MVGameSettings::set_main(nullptr);
    }

    static std::shared_ptr<const ScoreData> Score(StatType type = StatType::PeopleConnected) {
        auto score = std::make_shared<ScoreData>();
        score->statType = type;
        return score;
    }
    float Volume(const char* name) const {
        float value = 1;
        EXPECT_TRUE(mixer->GetFloat(name, value));
        return value;
    }
    // Looks at a counter that is never reset, so it only waits for the first play after a rig has
    // been loaded.
    bool StepUntilPlaying() {
        return harness.StepUntil([&] { return timeline->playCalls > 0; }, 120);
    }

    Harness harness;
    std::shared_ptr<engine::AudioMixer> mixer;
    std::shared_ptr<PlayerSaveData> record;
    SpyTimeline* timeline = nullptr;
    SpyMenu* header = nullptr;
    VideoTimelineTrigger* trigger = nullptr;
    VideoTimelineTrigger* trigger2 = nullptr;
};

TEST_F(VideoBreakTest, ABreakFreezesAndSilencesThePlayAndGivesBackWhatItFound) {
    struct Row {
        const char* name;
        float timeScale;
        bool sfx;
        bool bgm;
    };
    for (const Row& row :
         {Row{"normal speed, both on", 1, true, true}, Row{"slow motion, effects off", 0.1f, false, true},
          Row{"slow motion, music off", 0.1f, true, false}}) {
        SCOPED_TRACE(row.name);
        // Each row needs a fresh rig, because a trigger starts only one break. The framework has
        // already called SetUp once before the body and calls TearDown once more after it, so both
        // run again here without harm.
        SetUp();
        record->set_canPlaySFX(row.sfx);
        record->set_canPlayBGM(row.bgm);
        engine::Time::set_timeScale(row.timeScale);
        // Taken after the row's time scale is set, so the later check shows that the break itself
        // does not change the step.
        const float fixedStep = engine::Time::fixedDeltaTime();

        trigger->OnAddScore(Score());
        ASSERT_TRUE(trigger->isPlayed());
        EXPECT_TRUE(header->shown) << "play goes on while it prepares";
        ASSERT_TRUE(StepUntilPlaying());
        EXPECT_FALSE(header->shown);
        EXPECT_FALSE(header->interactable);
        EXPECT_FLOAT_EQ(timeline->timeScaleWhilePlaying, GameMain::PausedTimeScale);
        EXPECT_FALSE(timeline->controlWhilePlaying);
        EXPECT_FLOAT_EQ(Volume("SEVolume"), kOff);
        EXPECT_FLOAT_EQ(Volume("BGMVolume"), kOff);
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), fixedStep) << "the physics step is left alone";

        // The spy plays for one second of real time, about 60 frames. Waiting on game time instead
        // would last far beyond the 120 frames allowed here.
        ASSERT_TRUE(harness.StepUntil([&] { return !trigger->isRunning(); }, 120)) << "a second of real time";
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), row.timeScale);
        EXPECT_TRUE(MVRuntimeData::CanControlPlayer());
        // A volume the player had switched off must stay at -80 after the break. Putting both back
        // to 0 would turn on sound that was off before.
        EXPECT_FLOAT_EQ(Volume("SEVolume"), row.sfx ? 0 : kOff);
        EXPECT_FLOAT_EQ(Volume("BGMVolume"), row.bgm ? 0 : kOff);
        EXPECT_TRUE(header->shown);
        EXPECT_TRUE(header->interactable);
        TearDown();
    }
}

TEST_F(VideoBreakTest, TheScoreTriggerSavesThePlaysAtZeroAndCountsNothingOnceABreakBegan) {
    trigger->OnAddScore(Score());
    ASSERT_TRUE(trigger->isPlayed());
    EXPECT_EQ(trigger->Count(StatType::PeopleConnected), 1);
    // Loads from the file, so the 0 in place of the 5 from SetUp has to have been written out when
    // the break began, not just set in memory.
    EXPECT_EQ(SaveDataStream::LoadPlayerSaveData()->playTimeForBeforeAds(), 0) << "saved in the file";
    record = SaveDataStream::TryGetOrLoadPlayerSaveData();

    for (VideoTimelineTrigger* t : {trigger, trigger2}) t->OnAddScore(Score());
    EXPECT_EQ(trigger->Count(StatType::PeopleConnected), 1) << "the break has begun (still preparing)";
    EXPECT_EQ(trigger2->Count(StatType::PeopleConnected), 0) << "the other trigger honours it too";
    ASSERT_TRUE(harness.StepUntil([&] { return !trigger->isRunning(); }, 180));
    // The break is over by now, so it is not a running break that stops the second trigger: a
    // finished one counts for the rest of the run too.
    trigger2->OnAddScore(Score());
    EXPECT_FALSE(trigger2->isPlayed()) << "one break a run";
    EXPECT_EQ(timeline->prepareCalls, 1);
}

TEST_F(VideoBreakTest, TwoTriggersAtOnceStartOneBreak) {
    const auto score = Score();
    trigger->OnAddScore(score);
    trigger2->OnAddScore(score);
    // Two different booleans mean that exactly one trigger started a break. Which of them it is
    // does not matter.
    EXPECT_NE(trigger->isPlayed(), trigger2->isPlayed());
    // Long enough for two frames of preparation and a second of play with time to spare, so a
    // second break waiting behind the first would show in the counts.
    harness.Step(120);
    EXPECT_EQ(timeline->prepareCalls, 1);
    EXPECT_EQ(timeline->playCalls, 1);
}

TEST_F(VideoBreakTest, WithBreaksOffScoresAreNotEvenCounted) {
    // Changed after the rig has loaded, so the trigger has to look at the setting when a score
    // arrives and not only at its start.
    record->set_isEnabledAds(false);
    trigger->OnAddScore(Score());
    EXPECT_EQ(trigger->Count(StatType::PeopleConnected), 0);
    EXPECT_FALSE(trigger->isPlayed());
    EXPECT_EQ(record->playTimeForBeforeAds(), 5);
}

TEST_F(VideoBreakTest, APauseDuringThePreparationHoldsTheBreakUntilItEnds) {
    timeline->prepareFrames = 3;
    GameMain* main = GameMain::instance();
    ASSERT_NE(main, nullptr);
    trigger->OnAddScore(Score());
    main->Pause();
    // The preparation needs only 3 frames, so for most of these 30 it is the pause alone that
    // holds the break back.
    harness.Step(30);
    EXPECT_EQ(timeline->playCalls, 0);
    EXPECT_TRUE(header->shown);
    main->Unpause();
    ASSERT_TRUE(StepUntilPlaying());
    EXPECT_FALSE(main->isPaused());
    ASSERT_TRUE(harness.StepUntil([&] { return !trigger->isRunning(); }, 120));
    // The break must give back the normal speed, not the near-zero scale of the pause it waited
    // through.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(MVRuntimeData::CanControlPlayer());
}

TEST_F(VideoBreakTest, NoBreakInTheSlowMotionOrTheEnding) {
    GameMain* main = GameMain::instance();
    main->ChangeState(GameMain::StateIs::AlmostGround);
    trigger->OnAddScore(Score());
    // A refusal does not use the trigger up: the same one starts a break below, once the state
    // allows it.
    EXPECT_FALSE(trigger->isPlayed()) << "none starts there";

    main->ChangeState(GameMain::StateIs::CitySky);
    trigger->OnAddScore(Score());
    ASSERT_TRUE(trigger->isPlayed());
    // The state changes while the break is still preparing, so it has to be checked again before
    // the freeze and not only when the score arrives.
    main->ChangeState(GameMain::StateIs::AlmostGround);
    harness.Step(60);
    EXPECT_EQ(timeline->playCalls, 0) << "entered while it prepared: nothing is frozen";
    EXPECT_TRUE(header->shown);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(VideoBreakTest, APreparationThatNeverEndsIsGivenUpAfterTenSecondsOfRealTime) {
    timeline->prepareForever = true;
    engine::Time::set_timeScale(0.5f);
    trigger->OnAddScore(Score());
    // 540 frames are 9 s of real time but only 4.5 s of game time at this speed. A limit counted
    // in game time would come after 20 real seconds, well outside the 2 s allowed next.
    harness.Step(9 * 60);
    EXPECT_TRUE(trigger->isRunning());
    ASSERT_TRUE(harness.StepUntil([&] { return !trigger->isRunning(); }, 2 * 60));
    EXPECT_TRUE(harness.log().Contains("still preparing after 10 s"));
    EXPECT_EQ(timeline->playCalls, 0);
    EXPECT_TRUE(header->shown);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_TRUE(MVRuntimeData::CanControlPlayer());
}

// Fills an object's serialized fields from JSON by their stored names, the way an asset is read,
// so a test can build settings without a setter for each field.
template <class T>
void Set(T& target, const nlohmann::json& fields) {
    engine::ReadContext context("test");
    engine::ReadFields(fields, target, context);
}

// The stage's trigger in a rig whose start stands at y 100 over a bottom at 0 (except where a
// level says otherwise), with the head moved by hand down the fall.
class StageBreakTest : public ::testing::Test {
protected:
    // Sets up only the save store. Settings, record and rig are left to Begin, because the tests
    // call it several times with different levels.
    StageBreakTest() : harness({.privateDataFolder = true}) {
        auto cipher = std::make_shared<SaveDataStreamSettings>();
        cipher->set_key("TestKey012345678");
        cipher->set_iv("TestIv0123456789");
        SaveDataStream::set_settings(cipher);
    }
    void TearDown() override {
        engine::Time::set_timeScale(1);
        // The settings are null if a test stopped before Begin had set them. The selection is
        // cleared first, as the list can only be reached through the settings.
        if (MVGameSettings::main()) MVGameSettings::main()->waypointDataList()->set_selected(nullptr);
        MVGameSettings::set_main(nullptr);
    }
    /// Selects the level's waypoint and loads the rig; a play count below 0 leaves the stage
    /// without a save record.
    void Begin(const std::string& level, int count, bool enabled = true, int playCount = -1) {
        auto settings = std::make_shared<MVGameSettings>();
        Set(*settings, {{"_audioSettings", "ui/ads/Audio"}, {"_waypointDataList", "ui/ads/StageRoute"}});
        waypoint = std::make_shared<MapWaypointData>();
        Set(*waypoint, {{"_id", "S01"}, {"_levelSettings", "ui/ads/levels/" + level}});
        // The selected waypoint decides which level settings the stage uses, so it has to be
        // chosen before the rig loads.
        settings->waypointDataList()->set_selected(waypoint);
        MVGameSettings::set_main(settings);
        SaveDataStream::SavePlayerSaveData(std::make_shared<PlayerSaveData>(), true);  // a fresh record
        record = SaveDataStream::TryGetOrLoadPlayerSaveData();
        record->set_isEnabledAds(enabled);
        record->set_stageAdsCountTillNext(count);
        if (playCount >= 0) {
            // A new stage entry is added only if it is missing, under the same id as the waypoint.
            // With a negative play count no entry exists, which is a different case from an entry
            // with 0 plays.
            if (!record->stageSaveDataList().ContainsStageID("S01"))
                record->stageSaveDataList().AddStageSaveData("S01");
            record->stageSaveDataList().GetStageSaveData("S01")->set_playCount(playCount);
        }
        harness.Load("StageBreakRig");
        harness.Step(1);
        // Head belongs to the rig, so it can only be made the player object after the load, and
        // again after each new load.
        MVRuntimeData::set_PlayerObject(engine::FindObject("Head")->GetComponent<MVWorldObject>());
        // May be null: a level without break settings removes the trigger's object. Callers that
        // need the trigger check for it themselves.
        ads = engine::FindFirstObjectOfType<StageAdsManager>();
        timeline = dynamic_cast<SpyTimeline*>(GlobalAdsManager::instance()->videoTimeline());
    }
    /// Moves the head to each progress of `path` for a frame; answers the first at which the
    /// break started, or -1.
    float Fall(const std::vector<float>& path) {
        for (float progress : path) {
            // The inverse of the progress over a fall from 100 to 0: a progress of 0.52 puts the
            // head at y 48. The single frame after it lets the trigger see that position.
            MVRuntimeData::PlayerObject()->transform().set_position({0, 100 * (1 - progress), 0});
            harness.Step(1);
            if (ads && ads->hasPlayed()) return progress;
        }
        return -1;
    }

    Harness harness;
    std::shared_ptr<MapWaypointData> waypoint;
    std::shared_ptr<PlayerSaveData> record;
    StageAdsManager* ads = nullptr;
    SpyTimeline* timeline = nullptr;
};

TEST_F(StageBreakTest, TheBreakStartsAtTheFirstFrameInTheBandWhenDue) {
    // Stops just short of the band at 0.49, twice inside it and just past it at 0.61, so a start
    // at 0.52 shows that the trigger neither fires early nor waits for the second chance.
    const std::vector<float> through = {0.2f, 0.49f, 0.52f, 0.55f, 0.61f, 0.8f};
    struct Row {
        const char* name;
        const char* level;
        int count;
        int playCount;
        std::vector<float> path;
        float startsAt;  // -1: no break
    };
    // Only the position on a frame counts: going from 0.45 to 0.65 crosses the band without a
    // frame in it, so no break starts. The forced level ignores the count of 7, but only if the
    // stage has a save entry with 0 plays.
    const std::vector<Row> rows = {
        {"count 0", "Band", 0, -1, through, 0.52f},
        {"the band's lower end counts", "Band", 0, -1, {0.3f, 0.5f}, 0.5f},
        {"a jump over the band", "Band", 0, -1, {0.45f, 0.65f, 0.9f}, -1},
        {"count 7 is not due", "Band", 7, 0, through, -1},
        {"forced at the first play, count 7", "Forced", 7, 0, through, 0.52f},
        {"forced, but played before", "Forced", 7, 1, through, -1},
        {"forced, no save record of the stage", "Forced", 7, -1, through, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Begin(row.level, row.count, true, row.playCount);
        ASSERT_NE(ads, nullptr);
        EXPECT_FLOAT_EQ(Fall(row.path), row.startsAt);
        if (row.startsAt < 0) {
            // The count is drawn anew only when a break starts. The jump over the band keeps its
            // 0, so the break remains due for a later run.
            EXPECT_EQ(record->stageAdsCountTillNext(), row.count);
            EXPECT_EQ(timeline->prepareCalls, 0);
            continue;
        }
        EXPECT_EQ(timeline->playCalls, 0) << "the count is saved before anything shows";
        // Read from the file in the same frame the trigger fired, while the spy has not played
        // yet, so the next count is stored even if the game ends during the video.
        const int saved = SaveDataStream::LoadPlayerSaveData()->stageAdsCountTillNext();
        EXPECT_GE(saved, 10);
        EXPECT_LT(saved, 20) << "the upper bound left out";
        ASSERT_TRUE(harness.StepUntil([&] { return !ads->isRunning(); }, 180));
        EXPECT_EQ(timeline->playCalls, 1);
        // The count is made due again and the head goes through the band a second time, so only
        // the limit of one break a run can hold the second one back.
        record->set_stageAdsCountTillNext(0);
        Fall(through);
        harness.Step(60);
        EXPECT_EQ(timeline->prepareCalls, 1) << "one break a run";
    }
}

TEST_F(StageBreakTest, WithBreaksOffTheCountFallsPastZeroAndNothingPlays) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // The first round starts at 0 and the second at -1. Each has the head in the band at 0.55
        // with the count due, so it is the disabled setting alone that prevents the break.
        Begin("Band", -run, false);
        EXPECT_FLOAT_EQ(Fall({0.3f, 0.55f, 0.7f}), -1);
        EXPECT_EQ(timeline->prepareCalls, 0);
        // Ending a run lowers the count by one with no floor at 0: from 0 to -1, then from -1 to
        // -2, written to the file each time.
        ending::UpdateSavedata(100, waypoint.get(), nullptr);  // the run's end
        EXPECT_EQ(SaveDataStream::LoadPlayerSaveData()->stageAdsCountTillNext(), -run - 1);
    }
}

TEST_F(StageBreakTest, ALevelWithoutSettingsOrFallHasNoStageBreak) {
    Begin("Bare", 0);
    EXPECT_EQ(ads, nullptr) << "without settings the trigger removes its object";
    EXPECT_EQ(engine::FindObject("StageAds"), nullptr);

    Begin("Flat", 0);
    ASSERT_NE(ads, nullptr);
    // In the usual rig y 45 is a progress of 0.55, inside the band. Here the start is not above
    // the bottom, so there is no fall to measure progress over and the trigger must stay quiet.
    MVRuntimeData::PlayerObject()->transform().set_position({0, 45, 0});
    harness.Step(30);
    EXPECT_FALSE(ads->hasPlayed());
    EXPECT_EQ(harness.log().Count("not above its bottom"), 1) << "logged once";
    EXPECT_EQ(timeline->prepareCalls, 0);
}

// The real timeline, its bumpers' parts without videos: a long after part keeps the game
// frozen to its finish, and a part that never finishes is given up with a warning.
class TimelineBreakTest : public VideoBreakTest {
protected:
    // Replaces the base SetUp instead of calling it, since that one insists on a spy timeline and
    // two triggers, which this test does not use. The base TearDown still applies.
    void SetUp() override {
        MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("ui/ads/GameSettings"));
        record = SaveDataStream::TryGetOrLoadPlayerSaveData();
        record->set_isEnabledAds(true);
        harness.Load("TimelineBreakRig");
        harness.Step(1);
        real = dynamic_cast<VideoTimeline*>(GlobalAdsManager::instance()->videoTimeline());
        header = engine::FindFirstObjectOfType<SpyMenu>();
        ASSERT_TRUE(real && header);
        // Gives the break's routine an object to run on. It is created after the header lookup
        // because both are SpyMenu, and the search for the first one could otherwise find this
        // one.
        owner = engine::SceneObject::Create("Owner")->AddComponent<SpyMenu>();
        MVRuntimeData::set_CanControlPlayer(true);
    }
    // Replaces the whole settings list with a single bumper, so the timeline has no other to pick.
    void Use(const std::string& bumper) {
        Set(*real, {{"_settingsList", {{"items", {{{"value", "ui/ads/bumper/" + bumper}}}}}}});
    }
    /// Starts a break and answers the real seconds it stood frozen.
    float FrozenSeconds(float timeScale) {
        engine::Time::set_timeScale(timeScale);
        // The saved state is a member of the fixture, so it outlives the routine that works with
        // it.
        engine::RoutineHandle running = owner->StartRoutine(VideoBreak::Run(saved));
        EXPECT_TRUE(harness.StepUntil([] { return engine::Time::timeScale() < 1e-6f; }, 60));
        float frozen = 0;
        // The 30 s limit keeps a break that never ends from hanging the test; the check after the
        // loop then reports it as still running.
        while (running.IsRunning() && frozen < 30) {
            harness.Step(1);
            frozen += static_cast<float>(1.0 / 60);
            // While the game is frozen there is nothing to check. On the first frame with the
            // speed back the routine must be over as well, so a thaw between the two video parts
            // would fail here.
            if (engine::Time::timeScale() < 1e-6f) continue;
            EXPECT_FALSE(running.IsRunning()) << "the time scale comes back only at the end";
        }
        EXPECT_FALSE(running.IsRunning());
        return frozen;
    }

    VideoTimeline* real = nullptr;
    SpyMenu* owner = nullptr;
    VideoBreak::Saved saved;
};

TEST_F(TimelineBreakTest, ALongAfterPartHoldsTheGameUntilItsFinish) {
    Use("Slow");
    const float frozen = FrozenSeconds(0.1f);
    // 0.5 s before, 3 s after, a few frames of state changes.
    EXPECT_GE(frozen, 3.5f);
    // The margin above 3.5 s is small on purpose: at a speed of 0.1, parts timed in game time
    // would take ten times as long and go well past it.
    EXPECT_LT(frozen, 4.2f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    EXPECT_TRUE(MVRuntimeData::CanControlPlayer());
    EXPECT_TRUE(header->shown);
    EXPECT_FALSE(harness.log().Contains("did not reach"));
}

TEST_F(TimelineBreakTest, APartThatNeverFinishesIsGivenUpAfterItsLengthAndTwoSeconds) {
    struct Row {
        const char* bumper;
        const char* warning;
        float seconds;  // frozen at most: the parts' lengths and the grace
    };
    // Each limit is the part's length plus 2 s: 0.5 + 2 for the before part and 3 + 2 for the
    // after part. The second row adds the 0.5 s of a before part that finishes normally; the first
    // adds nothing, as a stuck before part ends the whole break.
    for (const Row& row : {Row{"StuckBefore", "the before part did not reach 'Finish' within 2.5 s", 2.5f},
                           Row{"StuckAfter", "the after part did not reach 'Finish' within 5 s", 0.5f + 5}}) {
        SCOPED_TRACE(row.bumper);
        // Without this, a warning left by the row before could be taken for this row's.
        harness.log().Clear();
        Use(row.bumper);
        const float frozen = FrozenSeconds(1);
        EXPECT_GE(frozen, row.seconds - 0.6f);
        EXPECT_LT(frozen, row.seconds + 0.3f);
        EXPECT_TRUE(harness.log().Contains(row.warning));
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << "restored all the same";
        EXPECT_TRUE(MVRuntimeData::CanControlPlayer());
        EXPECT_TRUE(header->shown);
    }
}

}  // namespace
}  // namespace testing
}  // namespace morvella
