// Photos, tutorial requests and the coin keys: the photo routine against a capture that answers
// late or never, the automatic picture per state and its real-time wait, the tutorial
// receiver's checks in order, and the action triggers' counts.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/BaseSEPlayer.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "core/save/SaveDataStream.h"
#include "core/save/SaveTestSupport.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapWaypointDataList.h"
#include "stage/GameMain.h"
#include "stage/activation/ActionUIEventTrigger.h"
#include "stage/activation/ActivationUIEventReceiver.h"
#include "stage/ending/GameAutoScreenshotPerStates.h"
#include "stage/ending/GameScreenshot.h"
#include "stage/objects/CollectionItem.h"
#include "stage/objects/CollectionItemStore.h"
#include "support/Harness.h"
#include "ui/BaseMenu.h"
#include "ui/MainSceneUI.h"
#include "ui/TutorialUIManager.h"
#include "ui/forms/BaseAnimationForm.h"

namespace morvella {
namespace {

using Levels::CollectionItems::CollectionItemKey;

// A coin's index is the number in its key less one, so "C_10" sits at 9. The match is exact: a
// number past ten, a lower-case letter, an empty key and the text "<null>" each give -1, and only
// rows with a real index are looked up backwards.
TEST(CollectionItemKeyTest, KeysAndPlacesOfTheTenCoins) {
    struct Row {
        const char* key;
        int index;
    };
    for (const Row& row : {Row{"C_1", 0}, Row{"C_5", 4}, Row{"C_10", 9}, Row{"C_11", -1}, Row{"c_1", -1},
                           Row{"", -1}, Row{"<null>", -1}}) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(CollectionItemKey::FindKeyIndex(row.key), row.index);
        if (row.index >= 0) {
            EXPECT_EQ(CollectionItemKey::FindKeyAt(row.index), row.key);
        }
    }
    // An index off either end gives the text "<null>", which the rows above map to -1, so a failed
    // lookup stays a failure when it is fed back in.
    for (int outside : {-1, 10, 11}) EXPECT_EQ(CollectionItemKey::FindKeyAt(outside), "<null>") << outside;
}

/// A capture that answers `answerAfterFrames` frames after the request (never when negative).
class LateCapture : public BasePhotoCapture {
public:
    // Keeps the callback instead of calling it and restarts the countdown. A request made while
    // another is pending replaces it, so an unanswered one leaves nothing behind that could fire
    // in a later photo.
    void Take(ScreenshotMode, std::function<void(Picture)> done) override {
        ++requests;
        _pending = std::move(done);
        _framesLeft = answerAfterFrames;
    }
    // Records only the length. Nothing here reports the end of the flash, so the photo routine has
    // to time it by itself.
    void StartPhotoFlash(float seconds) override { flashes.push_back(seconds); }

    int answerAfterFrames = 0;
    int requests = 0;
    std::vector<float> flashes;

protected:
    void Update() override {
        if (!_pending || _framesLeft < 0) return;
        // The countdown is tested before it drops: at 0 the first update after the request
        // answers, while at 60 sixty updates return here and the 61st delivers the picture.
        if (_framesLeft-- > 0) return;
        // The member is emptied before the call, so each request is answered once and a callback
        // that asks for another picture does not have its new request wiped out.
        auto done = std::exchange(_pending, nullptr);
        // Every answer is a new texture, which lets a test tell a second picture from the first by
        // comparing pointers.
        done(std::make_shared<engine::Texture2D>(4, 4));
    }

private:
    std::function<void(Picture)> _pending;
    int _framesLeft = -1;
};

class PhotoTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject* o = engine::SceneObject::Create("Photos");
        capture = o->AddComponent<LateCapture>();
        photos = o->AddComponent<GameScreenshot>();
        harness.Step(1);
    }
    // The callback stores the value of `frame` at the moment it runs, so the list tells both how
    // many photos finished and when.
    void Take() {
        photos->TakeScreenshot([this] { callbackFrames.push_back(frame); });
    }
    // The counter goes up before the step, so a callback in the first frame after a tap records 1.
    // Frames stepped directly on the harness, as in SetUp, are not counted.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            harness.Step(1);
        }
    }

    testing::Harness harness;
    LateCapture* capture = nullptr;
    GameScreenshot* photos = nullptr;
    std::vector<int> callbackFrames;
    int frame = 0;
};

// The taps are 60 frames, or one second, apart, longer than the half-second flash, so each one
// meets an idle routine. The count is read right after the tap, before any frame runs, which shows
// that a photo is spent on request and not when its picture arrives. Taps four and five find 0
// left and reach neither the capture nor the callback.
TEST_F(PhotoTest, FiveSlowTapsTakeThreePhotos) {
    std::vector<int> remaining;
    for (int tap = 0; tap < 5; ++tap) {
        Take();
        remaining.push_back(photos->remainingCount());
        Run(60);
    }
    EXPECT_EQ(remaining, (std::vector<int>{2, 1, 0, 0, 0}));
    EXPECT_EQ(photos->screenshots().size(), 3u);
    EXPECT_EQ(callbackFrames.size(), 3u);
    EXPECT_EQ(capture->requests, 3);
    EXPECT_EQ(capture->flashes, (std::vector<float>{0.5f, 0.5f, 0.5f}));
}

// The second tap comes at frame 10 of a flash that takes about 30, and must leave the count at 2
// and the capture with one request. The picture itself is in early, so the callback between frames
// 30 and 32 shows that it is the flash that holds it back.
TEST_F(PhotoTest, ATapDuringTheFlashSpendsNothingAndTheCallbackWaitsForTheFlash) {
    Take();
    Run(10);
    EXPECT_TRUE(photos->isTaking());
    Take();
    EXPECT_EQ(photos->remainingCount(), 2);
    EXPECT_EQ(photos->screenshots().size(), 1u) << "the picture is in after a frame or two";
    EXPECT_TRUE(callbackFrames.empty()) << "the flash lasts 0.5 s";
    Run(30);
    ASSERT_EQ(callbackFrames.size(), 1u);
    EXPECT_GE(callbackFrames[0], 30);
    EXPECT_LE(callbackFrames[0], 32);
    EXPECT_FALSE(photos->isTaking());
    EXPECT_EQ(capture->requests, 1);
}

TEST_F(PhotoTest, ALatePictureHoldsTheCallbackAndOneThatNeverComesTimesOut) {
    capture->answerAfterFrames = 60;  // a second after the flash began
    Take();
    // At frame 50 the flash has been over for some 20 frames, so only the missing picture can be
    // holding the callback. The capture answers on its 61st update, inside the 15 frames that
    // follow.
    Run(50);
    EXPECT_TRUE(callbackFrames.empty());
    Run(15);
    ASSERT_EQ(callbackFrames.size(), 1u);
    EXPECT_GE(callbackFrames[0], 61);
    EXPECT_EQ(photos->screenshots().size(), 1u);

    // From here the capture never answers. Two seconds are 120 frames, so the checks at 110 and
    // 130 stand on either side of the time limit. The first photo left 2 to take and this one
    // leaves 1, although no second picture is stored.
    capture->answerAfterFrames = -1;
    callbackFrames.clear();
    frame = 0;
    Take();
    Run(110);
    EXPECT_TRUE(callbackFrames.empty()) << "still waiting before 2 s";
    Run(20);
    ASSERT_EQ(callbackFrames.size(), 1u) << "the routine ends after 2 s of real time";
    EXPECT_TRUE(harness.log().Contains("no picture within 2"));
    EXPECT_EQ(photos->screenshots().size(), 1u);
    EXPECT_EQ(photos->remainingCount(), 1) << "the photo stays spent";
    EXPECT_FALSE(photos->isTaking());
}

// Half a second is 30 frames of real time, and 33 leave a small margin. A flash counted in scaled
// time would still be running at this point.
TEST_F(PhotoTest, TheFlashCountsRealTimeWhilePaused) {
    engine::Time::set_timeScale(GameMain::PausedTimeScale);
    Take();
    Run(33);
    // The time scale is shared by the whole engine, so it is put back before the check and does
    // not carry over into later tests.
    engine::Time::set_timeScale(1);
    EXPECT_EQ(callbackFrames.size(), 1u);
}

// Automatic pictures per state -------------------------------------------------------------

class AutoShotTest : public ::testing::Test {
protected:
    using State = GameMain::StateIs;
    // The scene brings the game and the automatic screenshots, while the capture is added by hand
    // so that its requests can be counted. Both instances are read only after a frame has run with
    // everything in place.
    void SetUp() override {
        harness.Load("AutoShots");
        capture = engine::SceneObject::Create("Capture")->AddComponent<LateCapture>();
        harness.Step(1);
        main = GameMain::instance();
        shots = GameAutoScreenshotPerStates::instance();
        ASSERT_NE(main, nullptr);
        ASSERT_NE(shots, nullptr);
    }
    void TearDown() override { engine::Time::set_timeScale(1); }
    /// Frames stepped until the capture is asked once more, or `limit` + 1 when it is not.
    int FramesUntilRequest(int limit) {
        const int before = capture->requests;
        for (int frame = 1; frame <= limit; ++frame) {
            harness.Step(1);
            if (capture->requests > before) return frame;
        }
        return limit + 1;
    }

    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/stage"}};
    LateCapture* capture = nullptr;
    GameMain* main = nullptr;
    GameAutoScreenshotPerStates* shots = nullptr;
};

TEST_F(AutoShotTest, TheDelayRunsOnRealTimeAndALaterPictureReplacesTheSlots) {
    engine::Time::set_timeScale(0.1f);  // slow motion does not lengthen the wait
    main->ChangeState(State::InAir);    // a delay of exactly 1 s
    EXPECT_TRUE(shots->hasScreenshotRequest());
    // In scaled time the 1 s delay would take 600 frames at 0.1, and the search would give up at
    // its limit and return 121.
    const int frames = FramesUntilRequest(120);
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 61) << "1 s of real time at a time scale of 0.1";
    // The capture has been asked but answers in an update of its own, so one more frame is given
    // before the slot is read and the request is expected to be gone.
    harness.Step(1);
    const GameAutoScreenshotPerStates::Picture first = shots->screenshot(State::InAir);
    ASSERT_TRUE(first);
    EXPECT_FALSE(shots->hasScreenshotRequest());

    main->ChangeState(State::NearGround);  // its row takes none
    EXPECT_EQ(FramesUntilRequest(120), 121);
    main->ChangeState(State::InAir);
    EXPECT_LE(FramesUntilRequest(120), 61);
    harness.Step(1);
    EXPECT_TRUE(shots->screenshot(State::InAir));
    EXPECT_NE(shots->screenshot(State::InAir), first) << "the new picture takes the slot";
    EXPECT_EQ(capture->requests, 2);
}

// Thirty of the 60 frames are used up before the pause. The 180 paused frames would cover the
// whole delay three times over, yet about 30 must still be left afterwards: the wait neither runs
// on nor starts again.
TEST_F(AutoShotTest, APauseStopsTheWaitAndEachChangeDrawsItsDelayOnce) {
    main->ChangeState(State::InAir);
    harness.Step(30);
    main->Pause();
    EXPECT_EQ(FramesUntilRequest(180), 181) << "no real time counts while paused";
    main->Unpause();
    const int rest = FramesUntilRequest(60);
    EXPECT_GE(rest, 29);
    EXPECT_LE(rest, 31) << "the wait goes on from where it stood";

    // The delay is one draw from the engine's generator over the state's range.
    const engine::Random::State seed = engine::Random::state();
    // Foretells the delay by making the same draw that the state change will make, then rewinds
    // the generator so that the change starts from the same state.
    const float expected = engine::Random::Range(0.5f, 1.5f);
    engine::Random::set_state(seed);
    main->ChangeState(State::CitySky);
    // Taken before any frame runs, so nothing else has drawn in between. It is then compared with
    // the value that follows a single Range from the same state: no draw, or two, would leave the
    // generator elsewhere.
    const float after = engine::Random::value();
    engine::Random::set_state(seed);
    engine::Random::Range(0.5f, 1.5f);
    EXPECT_EQ(after, engine::Random::value()) << "exactly one draw";
    const int frames = FramesUntilRequest(120);
    // The tolerance is one and a half frames: a delay of 0.8 s may end anywhere from frame 47 to
    // 49. The longest delay, 1.5 s, is 90 frames and stays well under the limit of 120.
    EXPECT_NEAR(frames / 60.0f, expected, 1.5f / 60);
}

// Tutorial requests --------------------------------------------------------------------------

class CountingMenu : public BaseMenu {
public:
    void Show() override { ++shows; }
    void Hide() override { ++hides; }
    int shows = 0;
    int hides = 0;
};
// The HUD template names its components by type in JSON, so each test class used there has to be
// registered before the template is instantiated.
MV_REGISTER_COMPONENT(CountingMenu);

/// A tutorial panel that stays up until the test closes it.
class HeldTutorialForm : public BaseAnimationForm {
public:
    // Looks at `open` once a frame, so clearing the flag ends the routine only in a later step.
    // That is why the tests step a few frames after closing a panel before they check the pause
    // and the header.
    engine::Routine Show() override {
        CountShow();
        open = true;
        while (open) co_await engine::NextFrame();
    }
    bool open = false;
};
MV_REGISTER_COMPONENT(HeldTutorialForm);

// Takes the receiver's place in the HUD and notes each request as a number. None of the real
// checks run and no panel opens, so the trigger tests see exactly what was sent.
class TutorialRequestLog : public ActivationUIEventReceiver {
public:
    void Receive(UIEventRequest request) override { received.push_back(static_cast<int>(request)); }
    std::vector<int> received;
};
MV_REGISTER_COMPONENT(TutorialRequestLog);

// The order of the kinds matters: panel i answers request i + 1, and Form() keeps the same names
// in the same order. The receiver's type is a parameter so that the tutorial tests get the real
// one and the trigger tests the log.
nlohmann::json Hud(const std::string& receiverType) {
    nlohmann::json forms = nlohmann::json::array();
    nlohmann::json children = nlohmann::json::array();
    for (const char* kind : {"Move", "Connection", "Item", "Boost", "Combo", "Obstacle"}) {
        forms.push_back(std::string("HUD/Tutorial/") + kind);
        // The outer pair of braces makes the components an array with one object in it. With one
        // pair fewer the JSON library would build the bare object instead.
        children.push_back({{"name", kind}, {"components", {{{"type", "HeldTutorialForm"}}}}});
    }
    return {{"name", "HUD"},
            {"components",
             {{{"type", "MainSceneUI"},
               {"_headerMenu", "HUD/Header"},
               {"_tutorial", "HUD/Tutorial"},
               {"_activationUIEventReceiver", "HUD/Receiver"}}}},
            {"children",
             {{{"name", "Header"}, {"components", {{{"type", "CountingMenu"}}}}},
              {{"name", "Receiver"}, {"components", {{{"type", receiverType}}}}},
              {{"name", "Tutorial"},
               {"components", {{{"type", "TutorialUIManager"}, {"tutorialForms", forms}}}},
               {"children", children}}}}};
}

class TutorialTest : public ::testing::Test {
protected:
    // The settings and the selected waypoint are in place before the HUD and the game exist, and
    // one frame passes before MainSceneUI is asked for its parts.
    void SetUp() override {
        settings = engine::Assets::Get<MVGameSettings>("settings/ending/GameSettings");
        ASSERT_NE(settings, nullptr);
        MVGameSettings::set_main(settings);
        Select("First");
        hud = engine::Instantiate(std::make_shared<engine::Template>(Hud("ActivationUIEventReceiver")));
        main = engine::SceneObject::Create("Main")->AddComponent<GameMain>();
        harness.Step(1);
        receiver = MainSceneUI::instance()->activationUIEventReceiver();
        // The cast is unchecked and holds only because Hud() puts a CountingMenu at the header's
        // path.
        header = static_cast<CountingMenu*>(MainSceneUI::instance()->headerMenu());
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped at its settings check, and `main` is still null
        // then.
        if (main) main->Unpause();
        MVGameSettings::set_main(nullptr);
        engine::Time::set_timeScale(1);
    }
    void Select(const char* id) {
        auto list = settings->waypointDataList();
        list->set_selected(id ? list->GetWaypointData(id) : nullptr);
    }
    HeldTutorialForm* Form(int index) const {
        static const char* names[] = {"Move", "Connection", "Item", "Boost", "Combo", "Obstacle"};
        return hud->transform()
            .Find(std::string("Tutorial/") + names[index])
            ->sceneObject()
            ->GetComponent<HeldTutorialForm>();
    }
    // Adds up all six panels, so an unchanged total also rules out that a request opened the wrong
    // one.
    int Shown() const {
        int n = 0;
        for (int i = 0; i < 6; ++i) n += Form(i)->showCount();
        return n;
    }
    /// The stage record of "First": none, or one with `playCount`.
    void Record(std::optional<int> playCount, bool canShowTutorial) {
        auto save = SaveDataStream::TryGetOrLoadPlayerSaveData();
        ASSERT_NE(save, nullptr);
        save->set_canShowTutorial(canShowTutorial);
        // The list is emptied first so that a case does not inherit the record of the one before.
        // No record at all and a record with play count 0 are different cases: with the switch
        // off, only the second shows a tutorial.
        save->stageSaveDataList().datas().clear();
        if (!playCount) return;
        save->stageSaveDataList().AddStageSaveData("First");
        save->stageSaveDataList().GetStageSaveData("First")->set_playCount(*playCount);
    }

    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/stage"}};
    testing::SaveSandbox sandbox;
    std::shared_ptr<MVGameSettings> settings;
    engine::SceneObject* hud = nullptr;
    GameMain* main = nullptr;
    ActivationUIEventReceiver* receiver = nullptr;
    CountingMenu* header = nullptr;
};

// A play count of 0 is enough here, as the switch is off. The panel holds the pause until the test
// closes it, and only then do the time scale and the header come back.
TEST_F(TutorialTest, AShownTutorialPausesHidesTheHeaderAndGivesAllBackWhenClosed) {
    Record(0, false);
    receiver->Receive(UIEventRequest::ShowItemTutorial);
    harness.Step(2);
    ASSERT_TRUE(Form(2)->open) << "request 3 shows panel 2 (Item)";
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(main->isPaused());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), GameMain::PausedTimeScale);
    EXPECT_EQ(header->hides, 1);
    EXPECT_EQ(header->shows, 0);
    receiver->Receive(UIEventRequest::ShowMoveTutorial);
    harness.Step(2);
    EXPECT_EQ(Shown(), 1) << "one tutorial at a time";

    Form(2)->open = false;
    harness.Step(3);
    EXPECT_FALSE(main->isPaused());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(header->shows, 1);
    EXPECT_FALSE(receiver->isBlocked());
    receiver->Receive(UIEventRequest::ShowMoveTutorial);
    harness.Step(2);
    EXPECT_TRUE(Form(0)->open) << "free again after a shown tutorial";
    // Closed before the test ends, so that the second tutorial's routine finishes and gives back
    // its pause as well.
    Form(0)->open = false;
    harness.Step(3);
}

TEST_F(TutorialTest, EachRequestShowsByPlayCountOrTheSwitchAndANoBlocksTheStage) {
    struct Case {
        std::optional<int> playCount;
        bool canShowTutorial;
        bool shows;
    };
    // A tutorial shows when the play count is 0 or the switch is on. A stage without a record
    // counts as neither new nor played, so the switch alone decides.
    const Case cases[] = {{std::nullopt, false, false},
                          {std::nullopt, true, true},
                          {0, false, true},
                          {0, true, true},
                          {1, false, false},
                          {3, true, true}};
    for (int request = 1; request <= 6; ++request)
        for (const Case& c : cases) {
            SCOPED_TRACE("request " + std::to_string(request) + " play count " +
                         (c.playCount ? std::to_string(*c.playCount) : "none") + " switch " +
                         std::to_string(c.canShowTutorial));
            // A refused request leaves its receiver blocked, so a shared one would spoil the cases
            // after it. Each of the 36 combinations gets a receiver of its own.
            auto* fresh = engine::SceneObject::Create("Receiver")->AddComponent<ActivationUIEventReceiver>();
            Record(c.playCount, c.canShowTutorial);
            // The panels live through all the cases and their counts only grow, so the difference
            // is what is checked.
            const int before = Form(request - 1)->showCount();
            fresh->Receive(static_cast<UIEventRequest>(request));
            harness.Step(2);
            EXPECT_EQ(Form(request - 1)->showCount() - before, c.shows ? 1 : 0);
            EXPECT_EQ(main->isPaused(), c.shows);
            Form(request - 1)->open = false;
            harness.Step(3);
            EXPECT_FALSE(main->isPaused());
            EXPECT_EQ(fresh->isBlocked(), !c.shows) << "a request that showed nothing blocks the later ones";
            engine::DestroyImmediate(fresh->sceneObject());
        }
}

// Three ways to show nothing with different results: markers and a request during a pause leave
// the receiver free, while a request without a waypoint blocks it. The record would allow a
// tutorial throughout, so it is never the reason.
TEST_F(TutorialTest, MarkersAPausedRunAndNoWaypointShowNothing) {
    Record(0, true);
    for (UIEventRequest marker : {UIEventRequest::TutorialEvent_Start, UIEventRequest::TutorialEvent_End}) {
        receiver->Receive(marker);
        harness.Step(2);
        EXPECT_FALSE(receiver->isBlocked()) << static_cast<int>(marker);
    }
    main->Pause();
    receiver->Receive(UIEventRequest::ShowMoveTutorial);
    harness.Step(2);
    EXPECT_EQ(Shown(), 0);
    EXPECT_FALSE(receiver->isBlocked()) << "a paused request leaves the receiver free";
    main->Unpause();

    Select(nullptr);
    receiver->Receive(UIEventRequest::ShowMoveTutorial);
    harness.Step(2);
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(receiver->isBlocked());
    // With the waypoint back, this request would pass every check by itself. It still shows
    // nothing, because the block is kept in the receiver and is not worked out anew.
    Select("First");
    receiver->Receive(UIEventRequest::ShowMoveTutorial);
    harness.Step(2);
    EXPECT_EQ(Shown(), 0) << "the stage's later requests stay blocked";
}

// Coins ---------------------------------------------------------------------------------------

class CoinSounds : public BaseSEPlayer {
public:
    engine::AudioSource* PlayCommonSE(const std::string& key) override { return Note(key); }
    engine::AudioSource* PlayCommonSE(const std::string& key, engine::Transform*) override {
        return Note(key);
    }
    engine::AudioSource* PlayCommonSE(const std::string& key, engine::Vector3) override { return Note(key); }
    std::vector<std::string> played;

private:
    // All three overloads end here, so a sound is counted however the coin asks for it. The null
    // result means there is no source to play or stop, and the coin has to cope with that.
    engine::AudioSource* Note(const std::string& key) {
        played.push_back(key);
        return nullptr;
    }
};

class CoinTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        engine::SceneObject* eye = engine::SceneObject::Create("Camera");
        eye->set_tag("MainCamera");
        eye->transform().set_position({0, 0, -10});
        // The view reaches 15 units up and down from the centre. A coin at x = 0 is inside it,
        // while one at x = 200 would need a screen more than 13 times as wide as it is high.
        eye->AddComponent<engine::Camera>()->set_orthographicSize(15);
        sounds = engine::SceneObject::Create("Sounds")->AddComponent<CoinSounds>();
        store = engine::SceneObject::Create("Store")->AddComponent<CollectionItemStore>();
        collected = MVRuntimeEvents::OnGetCollectionItem().AddListener([this](CollectionItem*) { ++events; });
    }
    void TearDown() override {
        // The event is global and the listener captures this fixture, so leaving it in place would
        // let a later test's coin call into a destroyed object.
        MVRuntimeEvents::OnGetCollectionItem().RemoveListener(collected);
        TutorialTest::TearDown();
    }
    // The object is named after its key, and `_detector` uses that same name as its path, so the
    // coin finds the detector on its own object.
    CollectionItem* Coin(const char* key, float x = 0) {
        engine::SceneObject* o = engine::Instantiate(
            std::make_shared<engine::Template>(nlohmann::json{{"name", key},
                                                              {"position", {x, 0}},
                                                              {"components",
                                                               {{{"type", "PeltoCharacterTriggerDetector"}},
                                                                {{"type", "CollectionItem"},
                                                                 {"_detector", key},
                                                                 {"_collectionItemKey", {{"key", key}}},
                                                                 {"_idleSound", "Coin Idle"},
                                                                 {"_collectSound", "Coin Collect"}}}}}));
        return o->GetComponent<CollectionItem>();
    }
    // Raises the detector's event directly, so no character or physics step is needed and a test
    // can repeat an entry at will.
    static void Enter(CollectionItem* coin) {
        coin->sceneObject()->GetComponent<PeltoCharacterTriggerDetector>()->OnEnter().Invoke(
            coin->sceneObject(), nullptr);
    }
    int Played(const char* key) const {
        return static_cast<int>(std::count(sounds->played.begin(), sounds->played.end(), key));
    }

    CoinSounds* sounds = nullptr;
    CollectionItemStore* store = nullptr;
    int events = 0;
    engine::EngineEvent<CollectionItem*>::ListenerId collected{};
};

// The second entry of the same coin must add no event, sound or key. The distant coin plays its
// idle sound like the other, so being off screen stops only the collecting. The stage record is
// read last to show that the key went to the store alone.
TEST_F(CoinTest, ACoinIsCollectedOnceOnScreenAndOnlyTheStoreHoldsItUntilTheEnd) {
    Record(0, false);
    CollectionItem* coin = Coin("C_4");
    CollectionItem* away = Coin("C_5", 200);
    harness.Step(1);
    EXPECT_EQ(Played("Coin Idle"), 2);
    Enter(coin);
    Enter(coin);
    Enter(away);
    EXPECT_TRUE(coin->isCollectedOnThisInstance());
    EXPECT_FALSE(away->isCollectedOnThisInstance()) << "off screen";
    EXPECT_EQ(events, 1);
    EXPECT_EQ(Played("Coin Collect"), 1);
    EXPECT_EQ(store->GetAndClearList(), (std::vector<std::string>{"C_4"}));
    const StageSaveData* record =
        SaveDataStream::TryGetOrLoadPlayerSaveData()->stageSaveDataList().GetStageSaveData("First");
    EXPECT_FALSE(record->collection().ContainsFlag("C_4")) << "only the ending writes the save";
}

TEST_F(CoinTest, ACoinOfAnEarlierRunGoesSilentlyAndWithoutAWaypointNoneIsCollected) {
    Record(1, false);
    SaveDataStream::TryGetOrLoadPlayerSaveData()
        ->stageSaveDataList()
        .GetStageSaveData("First")
        ->collection()
        .AddCollectionFlag("C_2");
    // The reference can still be asked about after the object is gone, whereas a plain pointer
    // would dangle once the coin has removed itself.
    engine::Ref<engine::SceneObject> taken(Coin("C_2")->sceneObject());
    harness.Step(2);
    EXPECT_FALSE(engine::IsAlive(taken)) << "collected in an earlier run";
    EXPECT_EQ(Played("Coin Idle"), 0);

    // The flag for this key is still in the save, but with no waypoint selected there is no stage
    // to look it up for. The coin therefore stays, yet entering it collects nothing.
    Select(nullptr);
    CollectionItem* coin = Coin("C_2");
    harness.Step(1);
    EXPECT_TRUE(engine::IsAlive(engine::Ref<engine::SceneObject>(coin->sceneObject())))
        << "without a waypoint it stays";
    Enter(coin);
    EXPECT_FALSE(coin->isCollectedOnThisInstance());
    EXPECT_EQ(events, 0);
    // With nothing collected the store answers with no list at all, not with an empty one.
    EXPECT_EQ(store->GetAndClearList(), std::nullopt);
}

// Action triggers ----------------------------------------------------------------------------

class ActionTriggerTest : public ::testing::Test {
protected:
    ActionUIEventTrigger* Trigger(const nlohmann::json& fields) {
        nlohmann::json c = {{"type", "ActionUIEventTrigger"}};
        // Lays the test's fields over the type. Fields left out keep the component's own defaults,
        // which is what the triggers without a count rely on.
        c.update(fields);
        return engine::Instantiate(std::make_shared<engine::Template>(
                                       nlohmann::json{{"name", "Trigger"}, {"components", {c}}}))
            ->GetComponent<ActionUIEventTrigger>();
    }
    testing::Harness harness;
};

// Of five hits only the third sends a request, yet the count goes on to 5. With
// `_specificCountOnly` off each of three hoops sends one. The trigger with default settings
// answers the first of two items and stays quiet on the second.
TEST_F(ActionTriggerTest, TheThirdEventOnlyOrEveryEvent) {
    engine::Instantiate(std::make_shared<engine::Template>(Hud("TutorialRequestLog")));
    harness.Step(1);
    auto* log = static_cast<TutorialRequestLog*>(MainSceneUI::instance()->activationUIEventReceiver());
    ActionUIEventTrigger* third = Trigger({{"_trigger", 1}, {"_request", 6}, {"_triggerCount", 3}});
    ActionUIEventTrigger* every = Trigger({{"_trigger", 2}, {"_request", 5}, {"_specificCountOnly", false}});
    ActionUIEventTrigger* first = Trigger({{"_trigger", 3}, {"_request", 3}});
    harness.Step(1);
    for (int i = 0; i < 5; ++i) MVRuntimeEvents::OnCharacterHitOnObstacle().Invoke();
    EXPECT_EQ(log->received, (std::vector<int>{6}));
    EXPECT_EQ(third->count(), 5);
    log->received.clear();
    for (int i = 0; i < 3; ++i) MVRuntimeEvents::OnCharacterGoThroughHoop().Invoke();
    EXPECT_EQ(log->received, (std::vector<int>{5, 5, 5}));
    log->received.clear();
    MVRuntimeEvents::OnGetItem().Invoke(nullptr);
    MVRuntimeEvents::OnGetItem().Invoke(nullptr);
    EXPECT_EQ(log->received, (std::vector<int>{3}));

    // The event is raised straight afterwards with no frame in between, so the listener has to go
    // within Destroy itself and not at the end of the frame.
    every->Destroy();
    log->received.clear();
    MVRuntimeEvents::OnCharacterGoThroughHoop().Invoke();
    EXPECT_TRUE(log->received.empty()) << "Destroy removes the listener";
    EXPECT_EQ(first->count(), 2);
}

TEST_F(ActionTriggerTest, WithoutAReceiverTheTriggerRemovesItself) {
    // Keeps the object and not the trigger, since the component is expected to vanish and its
    // pointer could not be used afterwards. No HUD is created in this test, so there is no
    // receiver to find.
    engine::SceneObject* holder = Trigger({{"_trigger", 0}, {"_request", 2}})->sceneObject();
    harness.Step(2);
    EXPECT_EQ(holder->GetComponent<ActionUIEventTrigger>(), nullptr);
    MVRuntimeEvents::OnConnectCharacter().Invoke(nullptr);  // nothing listens any more
}

}  // namespace
}  // namespace morvella
