// The pins' looks and the older buttons: show and hide with their triggers and real-time
// waits, zoom clamped on both animators, stars, coin mark, required count and badge on the
// main pin only, missing parts skipped; the older buttons' messages.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <tuple>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "map/MapWaypoint.h"
#include "map/MapWaypointData.h"
#include "map/MapWaypointObserver.h"
#include "map/MapWaypointViewer.h"
#include "map/WayPoint.h"
#include "map/WayPointMessageOperator.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

// Every pin parameter, and one state per trigger entered from any state, so a fired trigger
// shows as the state it led to.
std::shared_ptr<engine::AnimatorController> PinController() {
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::ReadContext context("pin controller");
    nlohmann::json layer{{"name", "Base"}, {"defaultState", "Idle"}};
    // Idle is the state before a trigger fires. The loop gives each trigger a state of the same
    // name and a transition of length 0 into it, so the change has no blend and In() can look for
    // it by the trigger's name.
    layer["states"] = nlohmann::json::array({{{"name", "Idle"}}});
    layer["anyStateTransitions"] = nlohmann::json::array();
    for (const char* trigger : {"Show", "Hide", "Star_Get"}) {
        layer["states"].push_back({{"name", trigger}});
        layer["anyStateTransitions"].push_back(
            {{"to", trigger}, {"duration", 0}, {"conditions", {{{"parameter", trigger}, {"mode", "If"}}}}});
    }
    controller->Read({{"parameters",
                       {{{"name", "Show"}, {"type", "Trigger"}},
                        {{"name", "Hide"}, {"type", "Trigger"}},
                        {{"name", "Star_Get"}, {"type", "Trigger"}},
                        {{"name", "Zoom"}, {"type", "Float"}},
                        {{"name", "Star"}, {"type", "Int"}},
                        {{"name", "Coin_Comp"}, {"type", "Bool"}},
                        {{"name", "StagePinEffect"}, {"type", "Bool"}}}},
                      {"layers", {layer}}},
                     context);
    return controller;
}

// What MakePin() built. The pointers own nothing, and a part that was not asked for stays null.
struct Pin {
    engine::SceneObject* object = nullptr;
    engine::SceneObject* root = nullptr;
    engine::Animator* main = nullptr;
    engine::Animator* sub = nullptr;
    engine::Text* count = nullptr;
    SimpleMapWaypointViewer* viewer = nullptr;
};

// Bits that combine: kRoot | kSub is 5 and gives a pin with a root and a sub animator but no main
// one.
enum Parts { kRoot = 1, kMain = 2, kSub = 4, kCount = 8, kAll = 15 };

// A pin with the parts asked for; `simple` takes the decoration's viewer.
Pin MakePin(int parts, bool simple = false, nlohmann::json extra = nlohmann::json::array()) {
    // Must come before the pin is built, as its animators name this asset in `_controller`.
    engine::Assets::Put("test/map/PinController", PinController());
    nlohmann::json viewer{{"type", simple ? "SimpleMapWaypointViewer" : "MapWaypointViewer"}};
    nlohmann::json children = nlohmann::json::array();
    // Off at first, so that a test can see Show() switch it on. A part left out leaves its field
    // out of the viewer too, which is how the missing references are set up.
    if (parts & kRoot) {
        children.push_back({{"name", "Root"}, {"active", false}});
        viewer["rootViewer"] = "./Root";
    }
    for (auto [part, name, field] : {std::tuple{kMain, "Main", "animator"}, {kSub, "Sub", "subAnimator"}})
        if (parts & part) {
            children.push_back(
                {{"name", name},
                 {"components", {{{"type", "Animator"}, {"_controller", "test/map/PinController"}}}}});
            viewer[field] = std::string("./") + name;
        }
    // The simple viewer's pin gets the label as a child but not as a field, so a test can check
    // that its text stays empty.
    if (parts & kCount) {
        children.push_back({{"name", "Count"}, {"components", {{{"type", "Text"}}}}});
        if (!simple) viewer["starCountLabel"] = "./Count";
    }
    nlohmann::json components = nlohmann::json::array({viewer});
    for (const auto& c : extra) components.push_back(c);
    auto pinTemplate = std::make_shared<engine::Template>(
        nlohmann::json{{"name", "Pin"}, {"components", components}, {"children", children}});
    Pin pin;
    pin.object = engine::Instantiate(pinTemplate);
    auto child = [&](const char* name) -> engine::SceneObject* {
        for (engine::Transform* t : pin.object->transform().children())
            if (t->sceneObject()->name() == name) return t->sceneObject();
        return nullptr;
    };
    pin.root = child("Root");
    if (engine::SceneObject* o = child("Main")) pin.main = o->GetComponent<engine::Animator>();
    if (engine::SceneObject* o = child("Sub")) pin.sub = o->GetComponent<engine::Animator>();
    if (engine::SceneObject* o = child("Count")) pin.count = o->GetComponent<engine::Text>();
    // Asked for by the simple type, which finds either viewer, so the tests call both kinds
    // through one pointer.
    pin.viewer = pin.object->GetComponent<SimpleMapWaypointViewer>();
    return pin;
}

// A missing animator counts as not in the state. Some callers compare the result with whether the
// animator exists, so one line covers both cases.
bool In(engine::Animator* a, const char* state) {
    return a && a->IsInState(state);
}

TEST(MapWaypointViewer, ShowAndHideFireOnEachAnimatorThenWaitInRealTime) {
    struct Case {
        const char* name;
        int parts;
        bool simple;
        bool waits;
    };
    const Case cases[] = {
        {"main pin, both animators", kAll, false, true},
        {"decoration, main animator only", kRoot | kMain, true, true},
        {"sub animator only", kRoot | kSub, false, true},
        {"no animators: ends at once", kRoot, false, false},
        {"nothing at all", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness harness;
        Pin pin = MakePin(c.parts, c.simple);
        harness.Step();
        // At a tenth of normal speed the 13 frames below make about 0.22 s of real time but only
        // 0.02 s of game time, so a wait on the scaled clock would still be running. The scale is
        // shared by the whole program, so each case puts it back to 1 at its end.
        engine::Time::set_timeScale(0.1f);
        // The routine runs up to its first wait inside this call, so the root can be checked with
        // no frame in between. With no animator there is nothing to wait for and it has already
        // ended here.
        auto showing = pin.viewer->StartRoutine(pin.viewer->Show());
        if (pin.root) {
            EXPECT_TRUE(pin.root->activeSelf()) << "on before the trigger";
        }
        EXPECT_EQ(showing.IsRunning(), c.waits);
        harness.Step(11);  // 0.18 s of real time
        EXPECT_EQ(showing.IsRunning(), c.waits) << "0.2 s of real time, whatever the time scale";
        harness.Step(2);
        EXPECT_FALSE(showing.IsRunning());
        EXPECT_EQ(In(pin.main, "Show"), pin.main != nullptr);
        EXPECT_EQ(In(pin.sub, "Show"), pin.sub != nullptr);

        auto hiding = pin.viewer->StartRoutine(pin.viewer->Hide());
        if (pin.root) {
            EXPECT_FALSE(pin.root->activeSelf()) << "off first, then the trigger";
        }
        EXPECT_EQ(hiding.IsRunning(), c.waits);
        harness.Step(14);
        EXPECT_FALSE(hiding.IsRunning());
        EXPECT_EQ(In(pin.main, "Hide"), pin.main != nullptr);
        EXPECT_EQ(In(pin.sub, "Hide"), pin.sub != nullptr);
        engine::Time::set_timeScale(1);
    }
}

TEST(MapWaypointViewer, ZoomIsClampedOnBothAnimators) {
    Harness harness;
    for (bool simple : {false, true}) {
        Pin pin = MakePin(kAll, simple);
        // One value above the range, one below and one inside: 1.7 becomes 1, -0.2 becomes 0, and
        // 0.4 goes through unchanged.
        for (auto [given, seen] : {std::pair{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.4f, 0.4f}}) {
            pin.viewer->SetZoomLevel(given);
            EXPECT_FLOAT_EQ(pin.main->GetFloat("Zoom"), seen) << given;
            EXPECT_FLOAT_EQ(pin.sub->GetFloat("Zoom"), seen) << given;
        }
    }
}

TEST(MapWaypointViewer, StarsCoinsCountAndBadgeOnTheMainPinOnly) {
    Harness harness;
    Pin main = MakePin(kAll);
    Pin deco = MakePin(kAll, true);
    harness.Step();
    // The same calls go to both pins, so a difference in the checks below comes from the viewer
    // type alone. The frame after them lets the animators act on the fired trigger.
    for (Pin* pin : {&main, &deco}) {
        pin->viewer->SetStarCount(2);
        pin->viewer->SetCoinState(true);
        pin->viewer->SetCheckpointRequired(12);
        pin->viewer->SetNewWaypointMode(true);
    }
    harness.Step();
    EXPECT_EQ(main.main->GetInteger("Star"), 2);
    EXPECT_TRUE(In(main.main, "Star_Get")) << "the count, then its trigger";
    EXPECT_FALSE(In(main.sub, "Star_Get")) << "stars go to the main animator alone";
    EXPECT_TRUE(main.main->GetBool("Coin_Comp"));
    EXPECT_TRUE(main.main->GetBool("StagePinEffect"));
    EXPECT_EQ(main.count->text(), "12");

    // The decoration's animators use the same controller, so these parameters exist and still hold
    // the defaults that nothing wrote over.
    EXPECT_EQ(deco.main->GetInteger("Star"), 0);
    EXPECT_FALSE(deco.main->GetBool("Coin_Comp"));
    EXPECT_FALSE(deco.main->GetBool("StagePinEffect"));
    EXPECT_EQ(deco.count->text(), "");

    // With no part to write to, the calls need only return: the test is that none of them fails on
    // a missing reference.
    Pin bare = MakePin(0);
    bare.viewer->SetStarCount(1);
    bare.viewer->SetCoinState(true);
    bare.viewer->SetCheckpointRequired(3);
    bare.viewer->SetNewWaypointMode(true);
    bare.viewer->SetZoomLevel(1);
    bare.viewer->ShowImmediate();
    bare.viewer->HideImmediate();
}

TEST(MapWaypoint, OnlyACheckpointCarriesItsRequiredCoinsAsStars) {
    struct Case {
        WaypointType type;
        int stars;
    };
    // The data below asks for 7 in every case, so a 0 comes from the waypoint's type and not from
    // missing data.
    for (const Case& c : {Case{WaypointType::Checkpoint, 7}, Case{WaypointType::AltCheckpoint, 0},
                          Case{WaypointType::Stage, 0}, Case{WaypointType::CreditCheckpoint, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Harness harness;
        // All three components share the pin's object, so the waypoint finds its viewer and its
        // observer at ".".
        Pin pin = MakePin(kAll, false,
                          {{{"type", "MapWaypointObserver"}},
                           {{"type", "MapWaypoint"}, {"viewer", "."}, {"observer", "."}}});
        auto* observer = pin.object->GetComponent<MapWaypointObserver>();
        auto* waypoint = pin.object->GetComponent<MapWaypoint>();
        engine::ReadContext context("pin");
        auto data = std::make_shared<MapWaypointData>();
        engine::ReadFields(
            nlohmann::json{
                {"_id", "W"}, {"_waypointType", static_cast<int>(c.type)}, {"_numOfRequiredStar", 7}},
            *data, context);
        // This one call hands the data to the observer and the stars to the viewer; no frame is
        // stepped before the checks.
        waypoint->SetData(data);
        EXPECT_EQ(observer->data(), data) << "the observer keeps what a tap publishes";
        EXPECT_EQ(pin.main->GetInteger("Star"), c.stars);
    }
}

TEST(OlderWayPoints, ButtonsPublishTheirMessagesAndTheOperatorSkipsItself) {
    Harness harness;
    // Each child holds a button and the WayPoint that turns its press into a message, linked
    // through "." on the same object.
    auto button = [](const char* name, const char* message) {
        return nlohmann::json{
            {"name", name},
            {"components",
             {{{"type", "Button"}}, {{"type", "WayPoint"}, {"button", "."}, {"message", message}}}}};
    };
    // The hub itself stands between A and B in the list, so the test also covers going on past it
    // to B.
    auto hub = std::make_shared<engine::Template>(nlohmann::json{
        {"name", "Hub"},
        {"components", {{{"type", "WayPointMessageOperator"}, {"belongedButtons", {"./A", ".", "./B"}}}}},
        {"children", {button("A", "S01"), button("B", "S02")}}});
    engine::SceneObject* made = engine::Instantiate(hub);
    auto* op = made->GetComponent<WayPointMessageOperator>();
    std::vector<std::string> heard;
    op->GetClickObservable().Subscribe([&heard](const std::string& m) { heard.push_back(m); }).AddTo(op);
    harness.Step();  // the operator listens from its start
    // Pressed in child order, A then B. Exactly two messages in that order mean that each press
    // was passed on once.
    for (engine::Transform* t : made->transform().children())
        t->sceneObject()->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(heard, (std::vector<std::string>{"S01", "S02"}));
}

}  // namespace
}  // namespace morvella::testing
