// A video break around a timeline that only waits: what the break changes and gives back
// (header, control, time scale, volumes), its order against a pause and the stage's slow
// motion, the preparation's time-out, and the score-driven trigger's counts and its guard.

#include <gtest/gtest.h>

#include <memory>

#include "audio/MVAudioSettings.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/GameMain.h"
#include "stage/scoring/ScoreData.h"
#include "support/Harness.h"
#include "ui/BaseMenu.h"
#include "ui/BaseVideoTimeline.h"
#include "ui/GlobalAdsManager.h"
#include "ui/VideoTimelineTrigger.h"

namespace morvella {

// Prepares for a number of frames (or never) and plays for a time of real time, noting what
// the game looked like while it played.
class SpyTimeline : public BaseVideoTimeline {
public:
    int prepareFrames = 2;
    bool prepareForever = false;
    float playSeconds = 1;
    int prepareCalls = 0;
    int playCalls = 0;
    float timeScaleWhilePlaying = -1;
    bool controlWhilePlaying = true;

    engine::Routine PrepareRoutine() override {
        ++prepareCalls;
        for (int i = 0; prepareForever || i < prepareFrames; ++i) co_await engine::NextFrame();
    }
    engine::Routine PlayRoutine(const OnComplete& /*onComplete*/) override {
        ++playCalls;
        timeScaleWhilePlaying = engine::Time::timeScale();
        controlWhilePlaying = MVRuntimeData::CanControlPlayer();
        float played = 0;
        while (played < playSeconds) {
            co_await engine::NextFrame();
            played += engine::Time::unscaledDeltaTime();
        }
    }
};
MV_REGISTER_COMPONENT(SpyTimeline);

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

constexpr float kOff = -80;

class VideoBreakTest : public ::testing::Test {
protected:
    VideoBreakTest() : harness({.privateDataFolder = true}) {
        auto cipher = std::make_shared<SaveDataStreamSettings>();
        cipher->set_key("TestKey012345678");
        cipher->set_iv("TestIv0123456789");
        SaveDataStream::set_settings(cipher);
    }
    void SetUp() override {
        MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("ui/ads/GameSettings"));
        ASSERT_NE(MVGameSettings::main(), nullptr);
        mixer = MVGameSettings::main()->audioSettings()->globalMixer();
        ASSERT_NE(mixer, nullptr);
        record = SaveDataStream::TryGetOrLoadPlayerSaveData();
        record->set_isEnabledAds(true);
        record->set_playTimeForBeforeAds(5);
        harness.Load("VideoBreakRig");
        harness.Step(1);
        timeline = dynamic_cast<SpyTimeline*>(GlobalAdsManager::instance()->videoTimeline());
        header = engine::FindFirstObjectOfType<SpyMenu>();
        trigger = engine::FindObject("Trigger")->GetComponent<VideoTimelineTrigger>();
        trigger2 = engine::FindObject("Trigger2")->GetComponent<VideoTimelineTrigger>();
        ASSERT_TRUE(timeline && header && trigger && trigger2);
        MVRuntimeData::set_CanControlPlayer(true);
    }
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
        SetUp();
        record->set_canPlaySFX(row.sfx);
        record->set_canPlayBGM(row.bgm);
        engine::Time::set_timeScale(row.timeScale);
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

        ASSERT_TRUE(harness.StepUntil([&] { return !trigger->isRunning(); }, 120)) << "a second of real time";
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), row.timeScale);
        EXPECT_TRUE(MVRuntimeData::CanControlPlayer());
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
    EXPECT_EQ(SaveDataStream::LoadPlayerSaveData()->playTimeForBeforeAds(), 0) << "saved in the file";
    record = SaveDataStream::TryGetOrLoadPlayerSaveData();

    for (VideoTimelineTrigger* t : {trigger, trigger2}) t->OnAddScore(Score());
    EXPECT_EQ(trigger->Count(StatType::PeopleConnected), 1) << "the break has begun (still preparing)";
    EXPECT_EQ(trigger2->Count(StatType::PeopleConnected), 0) << "the other trigger honours it too";
    ASSERT_TRUE(harness.StepUntil([&] { return !trigger->isRunning(); }, 180));
    trigger2->OnAddScore(Score());
    EXPECT_FALSE(trigger2->isPlayed()) << "one break a run";
    EXPECT_EQ(timeline->prepareCalls, 1);
}

TEST_F(VideoBreakTest, TwoTriggersAtOnceStartOneBreak) {
    const auto score = Score();
    trigger->OnAddScore(score);
    trigger2->OnAddScore(score);
    EXPECT_NE(trigger->isPlayed(), trigger2->isPlayed());
    harness.Step(120);
    EXPECT_EQ(timeline->prepareCalls, 1);
    EXPECT_EQ(timeline->playCalls, 1);
}

TEST_F(VideoBreakTest, WithBreaksOffScoresAreNotEvenCounted) {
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
    harness.Step(30);
    EXPECT_EQ(timeline->playCalls, 0);
    EXPECT_TRUE(header->shown);
    main->Unpause();
    ASSERT_TRUE(StepUntilPlaying());
    EXPECT_FALSE(main->isPaused());
    ASSERT_TRUE(harness.StepUntil([&] { return !trigger->isRunning(); }, 120));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(MVRuntimeData::CanControlPlayer());
}

TEST_F(VideoBreakTest, NoBreakInTheSlowMotionOrTheEnding) {
    GameMain* main = GameMain::instance();
    main->ChangeState(GameMain::StateIs::AlmostGround);
    trigger->OnAddScore(Score());
    EXPECT_FALSE(trigger->isPlayed()) << "none starts there";

    main->ChangeState(GameMain::StateIs::CitySky);
    trigger->OnAddScore(Score());
    ASSERT_TRUE(trigger->isPlayed());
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
    harness.Step(9 * 60);
    EXPECT_TRUE(trigger->isRunning());
    ASSERT_TRUE(harness.StepUntil([&] { return !trigger->isRunning(); }, 2 * 60));
    EXPECT_TRUE(harness.log().Contains("still preparing after 10 s"));
    EXPECT_EQ(timeline->playCalls, 0);
    EXPECT_TRUE(header->shown);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_TRUE(MVRuntimeData::CanControlPlayer());
}

}  // namespace
}  // namespace testing
}  // namespace morvella
