// The checkpoint card and the map's bottom bar against the map's recording neighbours: which
// buttons a checkpoint offers, passing it in order (save, "Clear" and 2 s, the pins' hide,
// the unlock, only then the card's hide), and the bar's switch of the whole map's input.

#include <gtest/gtest.h>

#include <fstream>

#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "map/MapProgressDirector.h"
#include "map/MapTestKit.h"
#include "map/MapWaypointDataList.h"
#include "map/MapWaypointManager.h"
#include "ui/CardKit.h"
#include "ui/MapBottomMenu.h"
#include "ui/forms/CheckpointForm.h"

namespace morvella::testing {
namespace {

/// A template of the game without its animator and fonts, for the test assets.
engine::SceneObject* MakeBare(const char* file) {
    std::ifstream in(std::string(MORVELLA_GAME_ASSETS) + "/templates/ui/" + file + ".json");
    // parse throws on a file that is absent or broken, so a wrong template name ends the test here
    // and not later at a null component.
    nlohmann::json description = nlohmann::json::parse(in);
    // A lambda cannot call itself by name, so it is held in a std::function and captured by
    // reference, which lets it go down the children.
    std::function<void(nlohmann::json&)> strip = [&strip](nlohmann::json& j) {
        if (j.is_object()) {
            // Asked first because operator[] on a JSON object that can be changed would add a null
            // entry under an absent key.
            if (j.contains("components"))
                for (nlohmann::json& c : j["components"]) {
                    c.erase("_font");
                    // Only the controller goes; the Animator component itself stays, so code that
                    // looks for it still finds one. Erasing an absent key does nothing.
                    if (c.value("type", "") == "Animator") c.erase("_controller");
                }
            if (j.contains("children"))
                for (nlohmann::json& child : j["children"]) strip(child);
        }
    };
    strip(description);
    return engine::Instantiate(std::make_shared<engine::Template>(description));
}

// Puts the game's own checkpoint card beside the map's test rig, with C1 chosen, so that a test
// sets up progress and coins, opens the card and presses its buttons by their events.
class CheckpointCardTest : public ::testing::Test {
protected:
    CheckpointCardTest() {
        card = MakeBare("forms/Checkpoint")->GetComponent<CheckpointForm>();
        caller = engine::SceneObject::Create("Caller")->AddComponent<CardCaller>();
        // Lets the new card go through its start before a test opens it.
        rig.harness().Step(1);
        rig.route->set_selected(rig.route->GetWaypointData("C1"));
    }
    void Coins(int count) {
        StageSaveDataList& stages = rig.save().stageSaveDataList();
        // The flags go into the entry for S1, so the entry has to be there before they are added;
        // the table test below empties the list between its cases.
        stages.AddStageSaveData("S1");
        for (int i = 0; i < count; ++i)
            stages.GetStageSaveData("S1")->collection().AddCollectionFlag("c" + std::to_string(i));
    }
    engine::RoutineHandle Open() {
        bool shown = false;
        engine::RoutineHandle handle = card->StartShow(*caller, shown);
        EXPECT_TRUE(shown);
        // Just past the show delay of 0.5 s, so the card is already waiting when a test presses a
        // button.
        rig.Step(0.55);
        return handle;
    }
    // Looks at both parents, as Two() does. With both on, or both off, the two methods answer
    // false and one of a test's checks fails.
    bool Single() const {
        return card->singleButtonParent()->activeSelf() && !card->twoButtonParent()->activeSelf();
    }
    bool Two() const {
        return !card->singleButtonParent()->activeSelf() && card->twoButtonParent()->activeSelf();
    }

    // Built before the constructor's body, which needs its harness and route; the pointers below
    // are set there.
    MapRig rig;
    CheckpointForm* card = nullptr;
    CardCaller* caller = nullptr;
};

TEST_F(CheckpointCardTest, ItOffersYesAndNoOnlyWhenReachedWithEnoughCoins) {
    struct Case {
        const char* name;
        const char* highest;
        int coins;
        bool two;
    };
    for (const Case& c :
         {Case{"not reached", "S1", 9, false}, Case{"one coin short", "S2", 4, false},
          Case{"exactly enough", "S2", 5, true}, Case{"reached by a later one", "C2", 5, true}}) {
        SCOPED_TRACE(c.name);
        // Without this the coins would add up from case to case: the nine of the first would still
        // be there in the second, which must be one short with four.
        rig.save().stageSaveDataList().datas().clear();
        rig.save().set_highestProgressID(c.highest);
        Coins(c.coins);
        engine::RoutineHandle show = Open();
        // The label shows the price and not the coins held, so it reads 5 with nine, four or five
        // of them.
        EXPECT_EQ(card->starNumLabel()->text(), "5");
        EXPECT_EQ(Two(), c.two);
        EXPECT_EQ(Single(), !c.two);
        if (c.two)
            card->noButton()->onClick().Invoke();
        else
            card->singleButton()->onClick().Invoke();
        // The result is read after the card has closed. Leaving by the single button gives Skip,
        // which a caller can tell from a No.
        ASSERT_TRUE(rig.harness().StepUntil([&] { return !show.IsRunning(); }, 120));
        EXPECT_EQ(card->result(), c.two ? FormResult::No : FormResult::Skip);
        EXPECT_EQ(rig.save().highestProgressID(), c.highest) << "nothing changes";
        EXPECT_FALSE(rig.save().clearedCPList().Contains("C1"));
    }
}

TEST_F(CheckpointCardTest, YesPassesTheCheckpointAndTheCardHidesLast) {
    // S2 lies behind C1 on the route, so the checkpoint counts as reached, and five coins are just
    // enough.
    rig.save().set_highestProgressID("S2");
    Coins(5);
    // Puts the pins up to C1 on the map at once, so that there is something to hide when the
    // checkpoint is passed.
    rig.manager->InstantiateAndShowImmediateWaypints(rig.route->GetWaypointData("C1"), 0);
    engine::RoutineHandle show = Open();
    // Emptied right before the press, so the times read below count from the Yes and the notes of
    // the opening are gone.
    ClearTimeline();
    card->yesButton()->onClick().Invoke();
    rig.harness().Step(2);
    EXPECT_EQ(rig.save().highestProgressID(), "S2") << "the next stage after C1";
    // Reload() reads the save again after just two frames, so the pass is on disk long before the
    // animations end and is not lost if the game closes during them.
    EXPECT_TRUE(rig.Reload().clearedCPList().Contains("C1")) << "passed and written at once";
    // The card's root goes off with its hide, once the unlock has ended.
    for (int frame = 0; frame < 1200 && show.IsRunning(); ++frame) {
        rig.harness().Step(1);
        // Leaves before the note is made, so the last "card open" marks the last frame in which
        // the card was still up.
        if (!card->root()->activeSelf()) break;
        Note("card open");
    }
    ASSERT_FALSE(card->root()->activeSelf());
    double hidden = -1, controlBack = -1, lastOpen = -1;
    for (const Moment& m : Timeline()) {
        // Keeps the first hide but, in the two lines below, the last of the other moments, since
        // "card open" is noted in every frame of the loop.
        if (hidden < 0 && m.what == "C1 hide") hidden = m.seconds;
        if (m.what == "control on") controlBack = m.seconds;
        if (m.what == "card open") lastOpen = m.seconds;
    }
    ASSERT_GE(hidden, 0) << "the pins hide";
    EXPECT_NEAR(hidden, 2.0, 0.05) << "after the Clear animation's 2 s";
    ASSERT_GE(controlBack, 0) << "the unlock ran to its end";
    EXPECT_GT(controlBack, hidden);
    // Strictly later: the card must still be seen open after the map's control has come back, or
    // it would have closed before the unlock was through.
    EXPECT_GT(lastOpen, controlBack) << "the card stays until the unlock has ended";
    EXPECT_TRUE(rig.harness().StepUntil([&] { return !show.IsRunning(); }, 120));
}

class BottomMenuTest : public ::testing::Test {
protected:
    BottomMenuTest() {
        engine::SceneObject* made = MakeBare("MapBottomMenu");
        menu = made->GetComponent<MapBottomMenu>();
        engine::SceneObject* neighbours = engine::SceneObject::Create("Neighbours");
        // The score store and the helper are made before the first step, so they are there when
        // the bar's start looks at them.
        store = neighbours->AddComponent<NoteStatStore>();
        helper = neighbours->AddComponent<NoteHelper>();
        rig.harness().Step(1);
        ClearTimeline();
        ClearCardCalls();
    }
    bool PinsInteractable() const { return rig.manager->waypointsGroup()->interactable(); }

    MapRig rig;
    MapBottomMenu* menu = nullptr;
    NoteStatStore* store = nullptr;
    NoteHelper* helper = nullptr;
};

TEST_F(BottomMenuTest, ItDoesNotShowItselfAndSwitchesTheWholeMapsInput) {
    EXPECT_TRUE(TimelineLines().empty()) << "nothing shown at start";
    menu->MakeUIEnable(false);
    EXPECT_FALSE(rig.controller->controllable);
    EXPECT_FALSE(menu->group()->interactable());
    EXPECT_FALSE(PinsInteractable());
    // The order counts as well: first the map's control, then the top bar, then the bottom one,
    // and the same order when switching back on.
    EXPECT_EQ(TimelineLines(), (std::vector<std::string>{"control off", "top hide", "bottom hide"}));
    ClearTimeline();
    menu->MakeUIEnable(true);
    EXPECT_TRUE(rig.controller->controllable);
    EXPECT_TRUE(menu->group()->interactable());
    EXPECT_TRUE(PinsInteractable());
    EXPECT_EQ(TimelineLines(), (std::vector<std::string>{"control on", "top show", "bottom show"}));
}

TEST_F(BottomMenuTest, WithOnlineServicesOffTheRankingButtonChangesNothing) {
    rig.save().set_enableOnlineServices(false);
    menu->rankingButton()->onClick().Invoke();
    // Time enough for a routine to show itself if the press had started one; the empty records
    // prove that neither a network check nor a switch of the input took place.
    rig.Step(0.2);
    EXPECT_TRUE(CardCallLines().empty());
    EXPECT_TRUE(TimelineLines().empty());
    EXPECT_TRUE(PinsInteractable());
    EXPECT_TRUE(rig.controller->controllable);
}

TEST_F(BottomMenuTest, TheBadgeFollowsTheStoreAtStartAndAfterTheLeaderboards) {
    EXPECT_FALSE(menu->rankingUpdateIcon()->activeSelf());
    // The badge is read at the bar's start, so a second bar is needed to see it with another
    // answer. The step lets the first one go before the new one is made.
    engine::Destroy(menu->sceneObject());
    rig.harness().Step(1);
    store->anyNeedConfirm = true;
    menu = MakeBare("MapBottomMenu")->GetComponent<MapBottomMenu>();
    rig.harness().Step(1);
    EXPECT_TRUE(menu->rankingUpdateIcon()->activeSelf()) << "an unseen rank change at start";

    rig.save().set_enableOnlineServices(true);
    // Already logged in, so the press leads to a network check and to no login, as the list of
    // calls below shows.
    helper->logged = true;
    // Changed before the press, while the badge is still on; it goes off only because the routine
    // asks the store again at its end.
    store->anyNeedConfirm = false;
    menu->rankingButton()->onClick().Invoke();
    rig.Step(0.2);
    EXPECT_EQ(CardCallLines(), (std::vector<std::string>{"network"}));
    EXPECT_FALSE(menu->rankingUpdateIcon()->activeSelf()) << "looked at once the routine ends";
    EXPECT_TRUE(PinsInteractable());
}

TEST_F(BottomMenuTest, AFailedNetworkCheckOrLoginLeavesTheMapUsable) {
    rig.save().set_enableOnlineServices(true);
    for (bool network : {false, true}) {
        SCOPED_TRACE(network ? "failed login" : "no network");
        ClearCardCalls();
        helper->network = network;
        helper->loginWorks = false;
        menu->rankingButton()->onClick().Invoke();
        // Read in the frame of the press, before any step, so a second press cannot slip in
        // between.
        EXPECT_FALSE(PinsInteractable()) << "off while the routine runs";
        rig.Step(0.2);
        // The network comes first and a failure there stops the routine, so a login is tried only
        // in the second case. Both ways out have to switch the input on again.
        EXPECT_EQ(CardCallLines(), network ? (std::vector<std::string>{"network", "login"})
                                           : (std::vector<std::string>{"network"}));
        EXPECT_TRUE(PinsInteractable());
        EXPECT_TRUE(rig.controller->controllable);
    }
}

}  // namespace
}  // namespace morvella::testing
