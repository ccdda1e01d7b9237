// The pin manager: pins made once per id (registered when their making ends), the saved stars
// and coin mark, the checkpoint's required count, hiding, zoom, badges and taps.

#include <gtest/gtest.h>

#include "map/MapTestKit.h"
#include "map/MapWaypointDataList.h"
#include "map/MapWaypointManager.h"

namespace morvella::testing {
namespace {

// An id that is not registered gives a null pin list, which becomes an empty name list here.
std::vector<std::string> Names(const MapWaypointManager::Pins* pins) {
    std::vector<std::string> names;
    if (pins)
        for (const auto& pin : *pins) names.push_back(pin->sceneObject()->name());
    return names;
}

TEST(MapWaypointManager, MakesAnIdsPinsOnceAndRegistersThemAtTheEnd) {
    // An id gets its own pin plus one per decoration, so S1 makes three and S2 makes two.
    MapRig rig({{.id = "S1", .decorations = 2}, {.id = "S2", .decorations = 1}});
    auto s1 = rig.route->GetWaypointData("S1");
    auto making = rig.manager->StartRoutine(rig.manager->InstantiateAndShowWaypoints(s1, 0.4f));
    EXPECT_EQ(rig.manager->GetWaypoints("S1"), nullptr) << "not yet registered while the pins show";
    // The shows start about 0.2 s apart, the third near 0.4 s, so one second covers them all and
    // the registration that follows.
    rig.Step(1);
    EXPECT_FALSE(making.IsRunning());
    EXPECT_EQ(Names(rig.manager->GetWaypoints("S1")),
              (std::vector<std::string>{"S1", "S1 deco 0", "S1 deco 1"}));
    EXPECT_EQ(TimelineLines(), (std::vector<std::string>{"S1 show", "S1 deco 0 show", "S1 deco 1 show"}));
    // The entries are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(Timeline().size(), 3u);
    EXPECT_NEAR(Timeline()[1].seconds - Timeline()[0].seconds, 0.2, 0.05) << "each waits for the one before";
    EXPECT_NEAR(Timeline()[2].seconds - Timeline()[1].seconds, 0.2, 0.05);
    for (auto& [name, viewer] : rig.Viewers()) EXPECT_NEAR(viewer->zoom, 0.4f, 1e-6) << name;

    // Cleared only once: the empty timeline checked at the end covers both repeated calls for S1
    // as well as the immediate showing of S2.
    ClearTimeline();
    rig.manager->InstantiateAndShowImmediateWaypints(s1, 1);
    auto again = rig.manager->StartRoutine(rig.manager->InstantiateAndShowWaypoints(s1, 1));
    // For an id that already has its pins the routine ends inside StartRoutine, without needing a
    // step.
    EXPECT_FALSE(again.IsRunning());
    EXPECT_EQ(rig.pinsRoot->transform().childCount(), 3) << "an id is made once";

    rig.manager->InstantiateAndShowImmediateWaypints(rig.route->GetWaypointData("S2"), 0.5f);
    EXPECT_EQ(Names(rig.manager->GetWaypoints("S2")), (std::vector<std::string>{"S2", "S2 deco 0"}));
    EXPECT_TRUE(TimelineLines().empty()) << "at once: no show animation";
}

TEST(MapWaypointManager, ShowsTheSavedStarsAndTheCoinMark) {
    struct Case {
        const char* name;
        int num, newNum, coins;
        int stars;
        bool coinMark;
    };
    // The pin shows num, not newNum: in the last row num is 1 and newNum 2, and one star is
    // expected. The coin mark is tested on both sides of its limit, 9 and 10.
    const Case cases[] = {
        {"9 coins: no mark", 2, 2, 9, 2, false},
        {"10 coins: the mark", 3, 3, 10, 3, true},
        {"stars earned but not yet presented", 1, 2, 0, 1, false},
    };
    for (bool animated : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (animated ? ", animated" : ", at once"));
            // A new rig for each combination, because an id's pins are made only once and a second
            // showing of S1 would leave the first pins in place.
            MapRig rig;
            auto& stages = rig.save().stageSaveDataList();
            stages.AddStageSaveData("S1");
            StageSaveData* record = stages.GetStageSaveData("S1");
            record->scoreAchievement().set_num(c.num);
            record->scoreAchievement().set_newNum(c.newNum);
            // Each flag gets its own name, coin0, coin1 and so on, so none repeats another and the
            // count is c.coins.
            for (int i = 0; i < c.coins; ++i)
                record->collection().AddCollectionFlag("coin" + std::to_string(i));
            auto s1 = rig.route->GetWaypointData("S1");
            if (animated) {
                rig.manager->StartRoutine(rig.manager->InstantiateAndShowWaypoints(s1, 1));
                // The viewer still reads -1 here, which stands for no stars set.
                EXPECT_EQ(rig.Viewers().at("S1")->stars, -1) << "applied once the show has ended";
                rig.Step(0.5);
            } else {
                rig.manager->InstantiateAndShowImmediateWaypints(s1, 1);
            }
            MapRecordingViewer* viewer = rig.Viewers().at("S1");
            EXPECT_EQ(viewer->stars, c.stars);
            EXPECT_EQ(viewer->coins, c.coinMark);
        }
    }
}

TEST(MapWaypointManager, ACheckpointCarriesItsRequiredCoinsAnAltCheckpointDoesNot) {
    // All three carry a requirement, so the -1 expected for A and S comes from their kind and not
    // from a missing number.
    MapRig rig({{.id = "C", .type = WaypointType::Checkpoint, .required = 12},
                {.id = "A", .type = WaypointType::AltCheckpoint, .required = 7},
                {.id = "S", .required = 3}});
    for (const char* id : {"C", "A", "S"})
        rig.manager->InstantiateAndShowImmediateWaypints(rig.route->GetWaypointData(id), 1);
    auto viewers = rig.Viewers();
    EXPECT_EQ(viewers["C"]->required, 12);
    EXPECT_EQ(viewers["C"]->stars, 12) << "its star parameter carries the requirement";
    EXPECT_EQ(viewers["A"]->required, -1);
    EXPECT_EQ(viewers["A"]->stars, -1);
    EXPECT_EQ(viewers["S"]->required, -1);
    EXPECT_EQ(viewers["S"]->stars, -1) << "a stage without a record";
}

TEST(MapWaypointManager, HidesZoomsBadgesAndRepublishesTaps) {
    MapRig rig({{.id = "S1", .decorations = 1}, {.id = "S2"}});
    auto s1 = rig.route->GetWaypointData("S1");
    rig.manager->InstantiateAndShowImmediateWaypints(s1, 1);
    rig.manager->InstantiateAndShowImmediateWaypints(rig.route->GetWaypointData("S2"), 1);

    // Set after the pins were made, so it has to reach the ones already registered, decorations
    // included.
    rig.manager->SetZoomLevel(0.3f);
    rig.manager->SetNewWaypointMode("S1", true);
    // An id without pins must be accepted and change nothing.
    rig.manager->SetNewWaypointMode("gone", true);
    auto viewers = rig.Viewers();
    for (auto& [name, viewer] : viewers) EXPECT_EQ(viewer->zoom, 0.3f) << name;
    EXPECT_TRUE(viewers["S1"]->badge);
    EXPECT_TRUE(viewers["S1 deco 0"]->badge);
    EXPECT_FALSE(viewers["S2"]->badge);

    std::vector<std::string> tapped;
    // The observable passes on the waypoint and not the pin, so a tap on a decoration reports the
    // id it belongs to. The subscription is tied to the manager.
    rig.manager->GetClickObservable()
        .Subscribe([&tapped](const std::shared_ptr<MapWaypointData>& w) { tapped.push_back(w->id()); })
        .AddTo(rig.manager);
    viewers["S2"]->sceneObject()->GetComponent<MapRecordingObserver>()->Tap();
    viewers["S1 deco 0"]->sceneObject()->GetComponent<MapRecordingObserver>()->Tap();
    EXPECT_EQ(tapped, (std::vector<std::string>{"S2", "S1"}));

    // Drops the lines of the setup, so that only the hiding is left to compare.
    ClearTimeline();
    auto hiding = rig.manager->StartRoutine(rig.manager->HideWaypoints("S1"));
    rig.Step(0.6);
    EXPECT_FALSE(hiding.IsRunning());
    EXPECT_EQ(TimelineLines(), (std::vector<std::string>{"S1 hide", "S1 deco 0 hide"}));
    EXPECT_FALSE(viewers["S1"]->shown);
    // Hiding goes by id: the other waypoint's pin must stay visible.
    EXPECT_TRUE(viewers["S2"]->shown);
    EXPECT_NE(rig.manager->GetWaypoints("S1"), nullptr) << "hidden pins stay registered";
    // With no pins to hide the routine has nothing to wait for and ends at once.
    auto none = rig.manager->StartRoutine(rig.manager->HideWaypoints("gone"));
    EXPECT_FALSE(none.IsRunning());
}

}  // namespace
}  // namespace morvella::testing
