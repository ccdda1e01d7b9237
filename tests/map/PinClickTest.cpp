// Taps on the game's pin parts, by injected mouse on the pins' world-space canvas: a stage
// pin selects its waypoint and opens the stage card in form mode, both checkpoint kinds open
// the checkpoint card, the credits pin locks the pins and leaves for "Credit"; pans and a
// locked group click nothing.

#include <gtest/gtest.h>

#include "engine/scene/Objects.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "map/MapSceneUtilities.h"
#include "map/MapTestKit.h"
#include "map/MapWaypointDataList.h"
#include "map/MapWaypointManager.h"
#include "startup/SelectiveSceneLoader.h"
#include "ui/forms/CheckpointForm.h"
#include "ui/forms/StageSelectionForm.h"

namespace morvella::testing {

/// A card that stays open until `open` is cleared, noting what was selected when it opened.
template <class Form>
class MapHeldCard : public Form {
public:
    bool open = false;
    // The count and the timeline entry are made before the first wait, so a test sees both while
    // the card is still open. The loop then yields once a frame, which keeps a routine awaiting
    // the card suspended until `open` is cleared.
    engine::Routine Show() override {
        this->CountShow();
        open = true;
        // Read as the card opens, not when the test looks, so the name in the entry shows that the
        // pin was selected beforehand. With no route or no selection the entry reads "none".
        MapWaypointDataList* route = MapSceneUtilities::Route();
        Note(std::string(label) + " card for " +
             (route && route->selected() ? route->selected()->id() : "none"));
        while (open) co_await engine::NextFrame{};
    }
    const char* label = "";
};
class MapHeldStageCard : public MapHeldCard<StageSelectionForm> {
public:
    MapHeldStageCard() { label = "stage"; }
};
class MapHeldCheckpointCard : public MapHeldCard<CheckpointForm> {
public:
    MapHeldCheckpointCard() { label = "checkpoint"; }
};
MV_REGISTER_COMPONENT(MapHeldStageCard);
MV_REGISTER_COMPONENT(MapHeldCheckpointCard);

namespace {

// 480 x 960 through a camera of size 10 at the origin: 48 pixels a unit.
constexpr float kLeft = 240 - 3 * 48;   // x of a pin at (-3, 0)
// 240 is half the screen's width, where the camera's origin falls, so the two pins sit at x = 96
// and x = 384.
constexpr float kRight = 240 + 3 * 48;  // x of a pin at (3, 0)

// A map with S1 on the left and a pin of the wanted type on the right, both asked for as real pins
// so that taps have something to hit.
struct PinsRig : MapRig {
    explicit PinsRig(WaypointType right)
        : MapRig({{.id = "S1", .position = {-3, 0}, .realPin = true},
                  {.id = "R", .type = right, .position = {3, 0}, .required = 5, .realPin = true}},
                 480, 960, "MapPinsRig") {
        // Both pins must be shown before a tap. The timeline is cleared after that, so a test
        // reads only what its own taps cause.
        for (const char* id : {"S1", "R"})
            manager->InstantiateAndShowImmediateWaypints(route->GetWaypointData(id), 0);
        harness().Step();
        ClearTimeline();
    }
    // Press and release each get a frame of their own at one point, so they read as a tap and not
    // as a pan. Height 480 is the middle of the 960-pixel screen, where y = 0 lies.
    void Click(float x) {
        harness().MouseButton(0, true, {x, 480});
        harness().Step();
        harness().MouseButton(0, false, {x, 480});
        harness().Step();
    }
    template <class Card>
    Card* card() {
        return engine::FindFirstObjectOfType<Card>();
    }
};

TEST(MapPinClicks, AStagePinSelectsItselfThenOpensItsCardInFormMode) {
    PinsRig rig(WaypointType::Checkpoint);
    rig.Click(kLeft);
    // The card comes last: control is already off and the bottom part hidden when its entry is
    // written, and the S1 in it proves that the selection came first.
    EXPECT_EQ(TimelineLines(),
              (std::vector<std::string>{"control off", "top show", "bottom hide", "stage card for S1"}));
    auto* card = rig.card<MapHeldStageCard>();
    EXPECT_TRUE(card->open);
    EXPECT_FALSE(rig.manager->waypointsGroup()->interactable()) << "pins held while the card is open";
    EXPECT_FALSE(rig.controller->controllable);

    ClearTimeline();
    rig.Click(kRight);
    rig.Click(kLeft);
    EXPECT_TRUE(TimelineLines().empty()) << "no tap reaches a pin while the card is open";
    EXPECT_EQ(card->showCount(), 1);

    // The card's loop ends on the next frame and the routine waiting for it resumes later still,
    // so three frames pass before control and pins are checked.
    card->open = false;
    rig.harness().Step(3);
    EXPECT_EQ(TimelineLines(), (std::vector<std::string>{"control on", "top show", "bottom show"}));
    EXPECT_TRUE(rig.manager->waypointsGroup()->interactable());
}

TEST(MapPinClicks, BothCheckpointKindsOpenTheCheckpointCard) {
    for (WaypointType kind : {WaypointType::Checkpoint, WaypointType::AltCheckpoint}) {
        SCOPED_TRACE(static_cast<int>(kind));
        PinsRig rig(kind);
        rig.Click(kRight);
        auto* card = rig.card<MapHeldCheckpointCard>();
        EXPECT_TRUE(card->open);
        EXPECT_EQ(rig.route->selected()->id(), "R");
        EXPECT_EQ(rig.card<MapHeldStageCard>()->showCount(), 0);
        card->open = false;
        rig.harness().Step(3);
        EXPECT_TRUE(rig.manager->waypointsGroup()->interactable());
    }
}

TEST(MapPinClicks, TheCreditsPinLocksThePinsAtOnceAndLeavesForTheCredits) {
    PinsRig rig(WaypointType::CreditCheckpoint);
    std::vector<std::string> changes;
    SelectiveSceneLoader::instance()->onBeginTransition().AddListener(
        [&changes](const std::string& name) { changes.push_back(name); });
    rig.Click(kRight);
    EXPECT_FALSE(rig.manager->waypointsGroup()->interactable()) << "locked in the tap's frame";
    EXPECT_EQ(rig.card<MapHeldCheckpointCard>()->showCount(), 0);
    EXPECT_EQ(rig.card<MapHeldStageCard>()->showCount(), 0);
    EXPECT_EQ(changes, (std::vector<std::string>{"Credit"}));
}

TEST(MapPinClicks, APanFromAPinOrALockedGroupClicksNothing) {
    {
        PinsRig rig(WaypointType::Checkpoint);
        rig.harness().MouseButton(0, true, {kLeft, 480});
        rig.harness().Step();
        // The pointer goes up to 60 pixels away and comes back to where it was pressed. The
        // release alone would look like a click on S1; only the travel in between marks it as a
        // pan.
        for (float dy : {10.0f, 30.0f, 60.0f, 0.0f}) {
            rig.harness().MouseMove({kLeft, 480 + dy});
            rig.harness().Step();
        }
        rig.harness().MouseButton(0, false, {kLeft, 480});
        rig.harness().Step(2);
        EXPECT_EQ(rig.card<MapHeldStageCard>()->showCount(), 0) << "a pan back over its pin";
    }
    {
        PinsRig rig(WaypointType::Checkpoint);
        MapSceneUtilities::SetWaypointInteractable(false);
        rig.Click(kLeft);
        rig.Click(kRight);
        EXPECT_EQ(rig.card<MapHeldStageCard>()->showCount(), 0);
        EXPECT_EQ(rig.card<MapHeldCheckpointCard>()->showCount(), 0);
        // Unlocking and tapping again shows that the zeros above came from the lock and not from
        // taps that missed the pins.
        MapSceneUtilities::SetWaypointInteractable(true);
        rig.Click(kLeft);
        EXPECT_EQ(rig.card<MapHeldStageCard>()->showCount(), 1) << "the same pin, once the group lets it";
    }
}

}  // namespace
}  // namespace morvella::testing
