// The stage card and the result card on the game's own templates, route and texts: filling the
// card for a stage, the notices of a run (sound, trigger and the stars and coins the animator
// draws, 0.5 s of real time apart, the card locked meanwhile), the way out of the result card,
// the play button and the ranking routine with its badge.

#include <gtest/gtest.h>

#include "core/runtime/MVVolatileData.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "map/MapWaypointData.h"
#include "ui/CardKit.h"
#include "ui/forms/StageResultForm.h"
#include "ui/forms/StageSelectForm.h"
#include "ui/forms/StageSelectionForm.h"

namespace morvella::testing {
namespace {

// The fixture rests on CardRig, which holds the save, the ranking store, the login helper and the
// routine caller. A test prepares the save and selects a stage, makes a card from its template,
// opens it and then compares the card's state with the calls recorded by CardCallLines(). Step
// takes seconds here, not frames.
class StageCardsTest : public ::testing::Test {
protected:
    template <class Form>
    Form* MakeCard(const char* path) {
        return rig.Make(path)->GetComponent<Form>();
    }
    StageSelectionForm* Card() { return MakeCard<StageSelectionForm>("templates/ui/forms/StageCard"); }
    StageResultForm* Result() { return MakeCard<StageResultForm>("templates/ui/forms/StageResult"); }
    /// Shows `form` and steps past its show delay into the wait.
    engine::RoutineHandle Open(BaseAnimationForm* form) {
        // The show runs as a routine on the rig's caller, and StartShow reports through `shown`
        // whether it began. The returned handle keeps running for as long as the card is open,
        // which is how tests see it close.
        bool shown = false;
        engine::RoutineHandle handle = form->StartShow(*rig.caller, shown);
        EXPECT_TRUE(shown);
        rig.Step(0.55);
        return handle;
    }
    // The lock is the canvas group's interactable flag. Invoking a button's onClick from a test is
    // a direct call, so tests check the lock on its own.
    static bool Locked(BaseAnimationForm* form) { return !form->canvasGroup()->interactable(); }
    static bool Drawn(BaseAnimationForm* form, const std::string& path) {
        // The path is relative to the form's root and has to exist. activeSelf reads the object's
        // own flag, whatever its parents are.
        return form->root()->transform().Find(path)->sceneObject()->activeSelf();
    }
    StageSaveData& Entry(const std::string& id) {
        // Adds the entry only when it is missing and returns a reference into the cached save, so
        // a test's edits are what the card reads, with no write to the file.
        if (!rig.save().stageSaveDataList().ContainsStageID(id))
            rig.save().stageSaveDataList().AddStageSaveData(id);
        return *rig.save().stageSaveDataList().GetStageSaveData(id);
    }

    CardRig rig;
};

TEST_F(StageCardsTest, ANeverPlayedStageGetsASavedEntryAndShowsNothingEarned) {
    rig.Select("S04");
    StageSelectionForm* card = Card();
    engine::RoutineHandle show = Open(card);
    // The test adds no entry itself, so finding one after a reload shows that opening the card
    // both created and saved it.
    EXPECT_TRUE(rig.Reload().stageSaveDataList().ContainsStageID("S04")) << "the entry is in the file";
    EXPECT_EQ(card->highScoreLabel()->text(), "0");
    EXPECT_EQ(card->animator()->GetInteger("Star Count"), 0);
    EXPECT_EQ(card->animator()->GetInteger("Coin Count"), 0);
    // One more second would let at least one late notice through, as they play 0.5 s apart.
    rig.Step(1);
    EXPECT_TRUE(CardCallLines().empty()) << "no notice, no sound";
    EXPECT_FALSE(Locked(card));
    EXPECT_TRUE(show.IsRunning()) << "the card waits for the player";
    EXPECT_FALSE(card->rankingUpdateIcon()->activeSelf());
    rig.Shot("stage-card");
    card->closeButton()->onClick().Invoke();
    EXPECT_TRUE(rig.harness.StepUntil([&] { return !show.IsRunning(); }, 120));
}

TEST_F(StageCardsTest, TheNameReadsTheStageNumberAmongStagesAndTheLocalizedName) {
    struct Case {
        const char* id;
        LanguageCode language;
        const char* name;
    };
    // S04 appears in two languages to show that the number stays 4 while only the name changes.
    for (const Case& c :
         {Case{"S01", LanguageCode::ENG, "1. Land's End"}, Case{"S04", LanguageCode::ENG, "4. Torquay"},
          Case{"S04", LanguageCode::JPN, "4. トーキー"}}) {
        SCOPED_TRACE(c.name);
        MVGameSettings::main()->localizationProvider()->set_language(c.language);
        rig.Select(c.id);
        StageSelectionForm* card = Card();
        Open(card);
        EXPECT_EQ(card->stageNameLabel()->target()->text(), c.name);
        card->OnClickedCloseButton();
        // Gives the card time to close before the next case opens another one.
        rig.Step(1.2);
    }
}

TEST_F(StageCardsTest, ThresholdLabelsGoAsFarAsTheShorterList) {
    rig.Select("S04");
    StageSelectionForm* card = Card();
    Open(card);
    // Captures `card` by reference, so the same lambda reads whichever card the variable points to
    // at the time of the call.
    auto threshold = [&](int i) {
        return card->root()
            ->transform()
            .Find("Panel/Stars/Star" + std::to_string(i) + "/Threshold")
            ->sceneObject()
            ->GetComponent<engine::Text>()
            ->text();
    };
    // The route's own thresholds of the stage, as the content sets them.
    const auto& shown =
        MVGameSettings::main()->waypointDataList()->GetWaypointData("S04")->scoreAchievements();
    // Guards the loop below, which indexes three thresholds.
    ASSERT_EQ(shown.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(threshold(i), std::to_string(shown[i])) << i;
    card->OnClickedCloseButton();
    rig.Step(1.2);

    // A stage with two thresholds leaves the third label as it was.
    auto shortStage = std::make_shared<MapWaypointData>();
    engine::ReadContext context("test");
    // Builds a waypoint from JSON as content would, under the ID S04 but with two thresholds for
    // the card's three labels. Selecting it directly bypasses the route's own S04, which has
    // three.
    engine::ReadFields(
        nlohmann::json{
            {"_id", "S04"}, {"_displayNameKey", "MAP_STAGE_TORQUAY"}, {"_scoreAchievements", {100, 200}}},
        *shortStage, context);
    MVGameSettings::main()->waypointDataList()->set_selected(shortStage);
    StageSelectionForm* second = Card();
    Open(second);
    // Points the lambda at the new card; without this it would go on reading the closed one.
    card = second;
    EXPECT_EQ(threshold(0), "100");
    EXPECT_EQ(threshold(1), "200");
    // This is a fresh card, so "0" is the label's text from the template and not left over from
    // the first card.
    EXPECT_EQ(threshold(2), "0");
}

TEST_F(StageCardsTest, ARunsNoticesPlayHalfASecondApartWithTheCardLocked) {
    // At 1e-8 game time all but stands still, so the second pass succeeds only if the notices are
    // timed in real seconds.
    for (float timeScale : {1.0f, 1e-8f}) {
        SCOPED_TRACE(timeScale);
        engine::Time::set_timeScale(timeScale);
        StageSaveData& entry = Entry("S02");
        entry.set_score(6000);
        entry.set_needUpdateScoreNofitication(true);
        // No stars presented yet and two earned. With the pending best and the three coins below,
        // that makes 1 + 2 + 3 = 6 notices.
        entry.scoreAchievement() = ScoreAchievement(0, 2);
        // The entry outlives the pass, so a fresh collection is needed for the three coins to
        // count as new again.
        entry.collection() = StageCollectionData{};
        for (const char* coin : {"c1", "c2", "c3"}) entry.collection().AddCollectionFlag(coin);
        rig.Select("S02");
        StageResultForm* card = Result();
        bool shown = false;
        // Drops the calls of the previous pass, so the list compared below belongs to this card
        // alone.
        ClearCardCalls();
        engine::RoutineHandle show = card->StartShow(*rig.caller, shown);
        EXPECT_EQ(card->animator()->GetInteger("Star Count"), 0) << "the presented stars first";
        // The three steps add up to 3.65 s: the first passes the show delay, the second ends among
        // the notices, and the third runs past the sixth, six notices at 0.5 s taking 3 s.
        rig.Step(0.55);
        EXPECT_TRUE(Locked(card));
        rig.Step(1.25);
        if (timeScale == 1.0f) rig.Shot("result-card-mid-notice");
        rig.Step(1.85);
        EXPECT_FALSE(Locked(card)) << "usable once the notices have played";
        const std::vector<std::string> expected{"sound New High Score", "sound Star Get", "sound Star Get",
                                                "sound New Coin",       "sound New Coin", "sound New Coin"};
        EXPECT_EQ(CardCallLines(), expected);
        // Measures the gap between neighbouring calls and not absolute times, so the moment of the
        // first notice does not matter. The 0.04 s tolerance is a little over two frames at 60 a
        // second.
        for (size_t i = 1; i < CardCalls().size(); ++i)
            EXPECT_NEAR(CardCalls()[i].seconds - CardCalls()[i - 1].seconds, 0.5, 0.04) << i;
        // The presented count has caught up with the earned one and the new flags are cleared, so
        // these notices are no longer pending.
        EXPECT_EQ(entry.scoreAchievement().num(), 2);
        EXPECT_EQ(entry.scoreAchievement().newNum(), 2);
        EXPECT_FALSE(entry.collection().ExitsNewFlag());
        EXPECT_FALSE(entry.needUpdateScoreNofitication());
        EXPECT_TRUE(Drawn(card, "Panel/Stars/Star1/Fill")) << "each Get Star draws one more";
        // Indices start at 0: two stars fill Star0 and Star1 and leave Star2 empty, while three
        // coins reach Coin2.
        EXPECT_FALSE(Drawn(card, "Panel/Stars/Star2/Fill"));
        EXPECT_TRUE(Drawn(card, "Panel/Coins/Coin2/Fill"));
        EXPECT_TRUE(show.IsRunning()) << "the result card never closes by itself";
        // The card stays open by itself, so it is destroyed before the next pass makes its own.
        engine::Destroy(card->sceneObject());
        rig.Step(0.1);
    }
}

TEST_F(StageCardsTest, APendingBestAloneStaysPending) {
    StageSaveData& entry = Entry("S02");
    entry.set_score(6000);
    entry.set_needUpdateScoreNofitication(true);
    // Presented and earned stars are equal and there are no new coins, so the best score is the
    // only thing pending. That does not start the notices on this card, and the flag stays set.
    entry.scoreAchievement() = ScoreAchievement(1, 1);
    rig.Select("S02");
    StageResultForm* card = Result();
    Open(card);
    rig.Step(1);
    EXPECT_TRUE(CardCallLines().empty());
    EXPECT_TRUE(entry.needUpdateScoreNofitication());
    EXPECT_EQ(card->highScoreLabel()->text(), "6000");
    EXPECT_TRUE(Drawn(card, "Panel/Stars/Star0/Fill"));
    EXPECT_FALSE(Drawn(card, "Panel/Stars/Star1/Fill"));
}

TEST_F(StageCardsTest, TheExitGoesToTheCreditsOnlyForTheFirstStarOfAStageThatAsksForThem) {
    struct Case {
        const char* id;
        int num, newNum;
        InterludeProcess expected;
    };
    // Credits need both a stage that asks for them and a step from no star to at least one. S10
    // from 0 to 1 qualifies; 1 to 2 is not the first star, 0 to 0 earns none, and S09 does not
    // ask.
    for (const Case& c :
         {Case{"S10", 0, 1, InterludeProcess::MainToCredit}, Case{"S10", 1, 2, InterludeProcess::MainToMap},
          Case{"S10", 0, 0, InterludeProcess::MainToMap}, Case{"S09", 0, 1, InterludeProcess::MainToMap}}) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.num) + "->" + std::to_string(c.newNum));
        Entry(c.id).scoreAchievement() = ScoreAchievement(c.num, c.newNum);
        // The value is static and the first case leaves MainToCredit in it, so each case starts
        // again from the map.
        MVVolatileData::set_interludeProcess(InterludeProcess::MainToMap);
        rig.Select(c.id);
        StageResultForm* card = Result();
        Open(card);
        // By now the counts read 1 and 1 for a first star. A choice made at the exit click could
        // no longer tell that the star was new, which is why it has to come before the notices.
        EXPECT_EQ(Entry(c.id).scoreAchievement().num(), c.newNum)
            << "the notices have marked the star presented";
        // Lets the notices finish, so the exit is clicked on a card that is usable again.
        rig.Step(1.5);
        card->exitButton()->onClick().Invoke();
        EXPECT_EQ(MVVolatileData::interludeProcess(), c.expected) << "chosen before the notices";
        engine::Destroy(card->sceneObject());
        rig.Step(0.1);
    }
}

TEST_F(StageCardsTest, ARefusedSceneChangeLeavesTheCardsUsable) {
    rig.harness.ExpectErrors("");
    Entry("S02");
    rig.Select("S02");
    StageSelectionForm* card = Card();
    Open(card);
    card->playButton()->onClick().Invoke();
    EXPECT_EQ(rig.save().currentProgressID(), "S02");
    // The reload reads the file, so the chosen stage is kept even though the scene change does not
    // happen.
    EXPECT_EQ(rig.Reload().currentProgressID(), "S02") << "written before the change";
    // The order is part of the check: the stage is reported first, then its record, and the click
    // sounds last.
    EXPECT_EQ(CardCallLines(),
              (std::vector<std::string>{"current stage S02", "stage record S02", "sound Button Click"}));
    EXPECT_FALSE(Locked(card)) << "no change runs, so nothing removes the card";
    EXPECT_TRUE(rig.harness.log().Contains("the scene change was refused"));

    StageResultForm* result = Result();
    Open(result);
    rig.Step(0.1);
    result->playAgainButton()->onClick().Invoke();
    rig.Step(0.1);
    EXPECT_FALSE(Locked(result));
}

// The defaults describe a player who is online but not logged in, with a login that works and a
// store already set up. Each case names only what differs. `calls` lists the expected calls in
// order, and left empty it means that none is made.
struct RankingCase {
    const char* name;
    bool online = true;
    bool network = true;
    bool logged = false;
    bool loginWorks = true;
    bool initialized = true;
    std::vector<std::string> calls{};
};

// Joins the card fixture's helpers with the parameter access that TEST_P needs.
class StageCardRankingTest : public StageCardsTest, public ::testing::WithParamInterface<RankingCase> {};

TEST_P(StageCardRankingTest, TheRankingRoutineEndsWithTheCardUsable) {
    const RankingCase& c = GetParam();
    rig.save().set_enableOnlineServices(c.online);
    rig.helper->network = c.network;
    rig.helper->logged = c.logged;
    rig.helper->loginWorks = c.loginWorks;
    rig.store->initialized = c.initialized;
    engine::SceneObject* ranking = engine::SceneObject::Create("Stage Ranking");
    ranking->AddComponent<NoteStageRanking>();
    // The ranking object is handed over under the holder's field name, as scene data would name
    // it. Its NoteStageRanking is what leaves the "stage ranking S04" call.
    rig.PlaceMapForms({{"_stageRankingForm", ranking}});
    rig.Select("S04");
    StageSelectionForm* card = Card();
    Open(card);
    card->rankingButton()->onClick().Invoke();
    rig.Step(0.3);
    std::vector<std::string> calls = CardCallLines();
    // std::erase returns how many entries it removed, so this checks for exactly one click and
    // also takes it out. The list that remains can then be compared with the case, wherever the
    // click stood in it.
    EXPECT_EQ(std::erase(calls, "sound Button Click"), 1u) << "the button clicks once, whatever follows";
    EXPECT_EQ(calls, c.calls);
    EXPECT_FALSE(Locked(card));
}

// The cases stop the routine one stage later each time: before the network check, after it, after
// a failed login. The last two reach the ranking, one through login and set-up, the other skipping
// both. The names become test names, so they hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, StageCardRankingTest,
    ::testing::Values(
        RankingCase{.name = "OnlineOff", .online = false},
        RankingCase{.name = "NoNetwork", .network = false, .calls = {"network"}},
        RankingCase{.name = "FailedLogin", .loginWorks = false, .calls = {"network", "login"}},
        RankingCase{.name = "LoginThenSetUp",
                    .initialized = false,
                    .calls = {"network", "login", "stats set up", "stage ranking S04"}},
        RankingCase{.name = "AlreadyLoggedIn", .logged = true, .calls = {"network", "stage ranking S04"}}),
    [](const ::testing::TestParamInfo<RankingCase>& info) { return std::string(info.param.name); });

TEST_F(StageCardsTest, TheBadgeShowsAnUnseenRankChangeAndGoesAtTheClick) {
    rig.store->withRecord = true;
    rig.store->record.needConfirm = true;
    // With online services off the ranking routine makes no calls, so the badge and the record can
    // only have been cleared by the click itself.
    rig.save().set_enableOnlineServices(false);
    rig.Select("S04");
    StageSelectionForm* card = Card();
    Open(card);
    EXPECT_TRUE(card->rankingUpdateIcon()->activeSelf());
    card->rankingButton()->onClick().Invoke();
    EXPECT_FALSE(rig.store->record.needConfirm) << "cleared even when nothing else happens";
    EXPECT_FALSE(card->rankingUpdateIcon()->activeSelf());
}

}  // namespace
}  // namespace morvella::testing

namespace morvella::testing {
namespace {

// Each pass builds its own rig, so neither the save nor the recorded calls of one setting reach
// the other.
TEST(OlderStageCardTest, WithoutTheDirectionTheEarnedCountsShowAtOnceAndWithItEveryNoticePlays) {
    for (bool direction : {false, true}) {
        SCOPED_TRACE(direction ? "direction on" : "direction off");
        CardRig rig;
        rig.save().stageSaveDataList().AddStageSaveData("S02");
        StageSaveData& entry = *rig.save().stageSaveDataList().GetStageSaveData("S02");
        entry.set_needUpdateScoreNofitication(true);
        // The star is already presented, so Star Count is 1 from the start in both passes and the
        // pending best is the only possible notice.
        entry.scoreAchievement() = ScoreAchievement(1, 1);
        // Writes the pending flag to the file first. The reload at the end can then tell a flag
        // the card cleared and saved from one that was never written.
        SaveDataStream::SaveCachedData();
        rig.Select("S02");
        auto* card = rig.Make("templates/ui/forms/OlderStageCard")->GetComponent<StageSelectForm>();
        card->set_playNewCollectionDirection(direction);
        bool shown = false;
        card->StartShow(*rig.caller, shown);
        EXPECT_EQ(card->animator()->GetInteger("Star Count"), 1);
        rig.Step(1.2);
        EXPECT_EQ(CardCallLines(),
                  direction ? std::vector<std::string>{"sound New High Score"} : std::vector<std::string>{})
            << "the older card plays a best on its own";
        const StageSaveData* saved = rig.Reload().stageSaveDataList().GetStageSaveData("S02");
        ASSERT_NE(saved, nullptr);
        // With the direction off no notice plays and the best stays pending in the file; with it
        // on the flag is cleared and saved.
        EXPECT_EQ(saved->needUpdateScoreNofitication(), !direction) << "written after the notices";
    }
}

}  // namespace
}  // namespace morvella::testing
