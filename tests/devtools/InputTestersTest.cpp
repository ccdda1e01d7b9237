// The input testers: the controller tester's drag modes and flick directions, the touch
// debugger's labels, the touch tester's cubes and the scene that holds them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain/MVControllerBase.h"
#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/save/SaveDataStream.h"
#include "devtools/MVControllerTester.h"
#include "devtools/TouchInputDebugger.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/ui/Text.h"
#include "startup/SceneBooter.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using Calls = std::vector<std::string>;

// Writes each controller call it gets.
class SpyController : public MVControllerBase {
public:
    // Each override adds only its own name, so comparing the whole list checks the kind, number
    // and order of the calls at once, and an empty list means that nothing moved.
    Calls calls;
    bool isBoost() const override { return false; }
    void MoveRight() override { calls.push_back("MoveRight"); }
    void MoveRightPowerfully() override { calls.push_back("MoveRightPowerfully"); }
    void MoveLeft() override { calls.push_back("MoveLeft"); }
    void MoveLeftPowerfully() override { calls.push_back("MoveLeftPowerfully"); }
    void ThrustLeft() override { calls.push_back("ThrustLeft"); }
    void ThrustRight() override { calls.push_back("ThrustRight"); }
    void ThrustDown() override { calls.push_back("ThrustDown"); }
};

struct Rig {
    SpyController* controller;
    MVControllerTester* tester;
};

// Puts the spy and the tester on one object and joins them before any step runs. Each call makes a
// new object, so a row's list of calls starts empty.
Rig MakeRig() {
    engine::SceneObject* object = engine::SceneObject::Create("Tester");
    Rig rig{object->AddComponent<SpyController>(), object->AddComponent<MVControllerTester>()};
    rig.tester->set_controller(rig.controller);
    return rig;
}

TEST(MVControllerTesterTest, FlicksThrustTheFirstWayTheyPointAlong) {
    testing::Harness harness;
    struct Row {
        engine::Vector2 flick;  // screen pixels, y up
        Calls expected;
    };
    // Direction decides, not length: (0.6, -0.8) thrusts just as (30, -400) does. The rows place
    // the limit between 0.6 and 0.707 of the flick's length along an axis: 0.707 to the right is
    // enough, 0.6 is not. That is why (0.6, -0.8) falls through to down, while (0.6, 0.8) gives
    // nothing. A zero flick has no direction and must give no call.
    const Row rows[] = {
        {{0.707f, -0.707f}, {"ThrustRight"}},  // right is tested before down
        {{-0.707f, -0.707f}, {"ThrustLeft"}},
        {{300, 20}, {"ThrustRight"}},
        {{-250, 40}, {"ThrustLeft"}},
        {{30, -400}, {"ThrustDown"}},
        {{0.6f, -0.8f}, {"ThrustDown"}},
        {{0, 300}, {}},      // up thrusts nothing
        {{0.6f, 0.8f}, {}},  // up and right, neither close enough
        {{0, 0}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.flick.x) + ", " + std::to_string(row.flick.y));
        Rig rig = MakeRig();
        rig.tester->OnFlick(row.flick);
        EXPECT_EQ(rig.controller->calls, row.expected);
    }
}

// The limit is strict: exactly 10 pixels either way does nothing, 11 steers. Both modes get the
// same five distances, measured from the previous point in one and from the start point in the
// other.
TEST(MVControllerTesterTest, DragsSteerPastTenPixelsFromTheModesReference) {
    testing::Harness harness;
    using Mode = MVControllerTester::HorizontalMoveMode;
    struct Row {
        const char* name;
        Mode mode;
        float dx;  // from the mode's reference
        Calls expected;
    };
    std::vector<Row> rows;
    for (auto [mode, name] :
         {std::pair{Mode::DeltaFromPrev, "from prev"}, {Mode::DeltaFromStart, "from start"}}) {
        rows.push_back({name, mode, 9, {}});
        rows.push_back({name, mode, 10, {}});
        rows.push_back({name, mode, 11, {"MoveRight"}});
        rows.push_back({name, mode, -10, {}});
        rows.push_back({name, mode, -11, {"MoveLeft"}});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.dx));
        Rig rig = MakeRig();
        rig.tester->set_horizontalMoveMode(row.mode);
        // The other reference stays 100 px off, so a wrong reference shows.
        const engine::Vector2 reference{200, 300}, other{100, 300};
        // The y is 20 pixels off the reference, which is more than the limit, so the rows that
        // expect no call also show that vertical movement is ignored.
        const engine::Vector2 current{reference.x + row.dx, 320};
        // OnDrag takes the current, previous and start points in that order. Take dx 9: the
        // current x is 209, which is 9 from the right reference but 109 from the other, so reading
        // the wrong one would give a MoveRight that the row does not expect.
        if (row.mode == Mode::DeltaFromPrev)
            rig.tester->OnDrag(current, reference, other);
        else
            rig.tester->OnDrag(current, other, reference);
        EXPECT_EQ(rig.controller->calls, row.expected);
    }
}

// This mode needs both a head and a camera to find the head's place on the screen. There is no
// head in either round, and the first round has no camera set on the tester either.
TEST(MVControllerTesterTest, FromThePlayerWithoutAHeadOrCameraItNeverMoves) {
    testing::Harness harness;
    engine::SceneObject* cameraObject = engine::SceneObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    for (bool withCamera : {false, true}) {
        SCOPED_TRACE(withCamera ? "camera, no head" : "no camera, no head");
        Rig rig = MakeRig();
        rig.tester->set_horizontalMoveMode(MVControllerTester::HorizontalMoveMode::DeltaFromPlayer);
        rig.tester->set_transformCamera(withCamera ? camera : nullptr);
        harness.Step(1);  // starts: no chain manager, no HUD
        // The previous and start points are both at 270, and each x tried is at least 270 pixels
        // away from them. Falling back to either would therefore go past the limit and show up as
        // a call.
        for (float x : {0.0f, 540.0f, -500.0f, 5000.0f}) rig.tester->OnDrag({x, 0}, {270, 0}, {270, 0});
        EXPECT_TRUE(rig.controller->calls.empty());
    }
}

TEST(MVControllerTesterTest, InTheStageItSteersFromTheHeadsScreenX) {
    testing::Harness harness(
        {.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true, .drawEvery = 0});
    SaveDataStream::Forget();
    SceneBooter::InstallBootHook();
    harness.Load("ControllerTestDev");
    // Asks the manager anew each time, because neither the manager nor a head need exist while the
    // stage is coming up. Null means not yet.
    auto head = [] {
        MorvellaManager* mvm = MorvellaManager::instance();
        return mvm ? mvm->Underside() : nullptr;
    };
    ASSERT_TRUE(harness.StepUntil(
        [] { return engine::FindFirstObjectOfType<MVControllerTester>() != nullptr; }, 400));
    // Waits for a head first and taps only if none has come after 200 steps. The tap is followed
    // by up to 1800 steps, 30 s of game time, for a character to join.
    if (!harness.StepUntil([&] { return head() != nullptr; }, 200)) {
        harness.Tap({270, 480});  // the start tap lets the first character go
        ASSERT_TRUE(harness.StepUntil([&] { return head() != nullptr; }, 60 * 30)) << "the chain has a head";
    }
    auto* tester = engine::FindFirstObjectOfType<MVControllerTester>();
    // The spy takes the place of the stage's own controller, so the drags below are written down
    // and don't push the chain.
    auto* spy = tester->sceneObject()->AddComponent<SpyController>();
    tester->set_controller(spy);
    // Read once, which holds only because no step runs from here to the end of the loop. A falling
    // head would make the distances wrong.
    const float headX = engine::Camera::main()->WorldToScreenPoint(head()->transform().position()).x;
    struct Row {
        float dx;
        Calls expected;
    };
    for (const Row& row : {Row{11, {"MoveRight"}}, Row{10, {}}, Row{-11, {"MoveLeft"}}, Row{0, {}}}) {
        SCOPED_TRACE(row.dx);
        spy->calls.clear();
        // The previous and start points agree with the drag: only the head's x can make a delta.
        const engine::Vector2 at{headX + row.dx, 300};
        tester->OnDrag(at, at, at);
        EXPECT_EQ(spy->calls, row.expected);
    }
    SaveDataStream::Forget();
}

// The first argument is the label's slot, not the finger's id, so the second case uses 3 and 1 to
// tell them apart. A null touch gives the [none] text.
TEST(TouchInputDebuggerTest, LabelsShowEachTouchOrNone) {
    engine::Touch touch;
    touch.fingerId = 1;
    touch.phase = engine::TouchPhase::Moved;
    touch.position = {120.5f, 300};
    EXPECT_EQ(TouchInputDebugger::LabelText(0, nullptr), "[0] : [none]");
    EXPECT_EQ(TouchInputDebugger::LabelText(3, &touch),
              "[3] : [pos] (120.5, 300.0) [phase] Moved [finger] 1");
}

// Gives null when the object or its Text is missing, so the caller can assert on it.
engine::Text* Label(int i) {
    engine::SceneObject* o = engine::FindObject("InputDev/Touch" + std::to_string(i));
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

TEST(InputDevTest, TouchesShowInTheLabelsAndTapsPlaceCubes) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
    harness.Load("InputDev");
    harness.Step(2);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Label(i));
        EXPECT_EQ(Label(i)->text(), "[" + std::to_string(i) + "] : [none]");
    }
    harness.Touch(0, engine::TouchPhase::Began, {100, 200});
    harness.Touch(1, engine::TouchPhase::Began, {400, 700});
    harness.Step(1);
    EXPECT_EQ(Label(0)->text(), "[0] : [pos] (100.0, 200.0) [phase] Began [finger] 0");
    EXPECT_EQ(Label(1)->text(), "[1] : [pos] (400.0, 700.0) [phase] Began [finger] 1");
    EXPECT_EQ(Label(2)->text(), "[2] : [none]");
    // Two steps are needed: the first still carries the Ended phase, and only after it are the
    // touches gone and the labels back to [none].
    harness.Touch(0, engine::TouchPhase::Ended, {100, 200});
    harness.Touch(1, engine::TouchPhase::Ended, {400, 700});
    harness.Step(2);
    EXPECT_EQ(Label(0)->text(), "[0] : [none]");

    // A tap of the mouse: a cube at the tapped world point, z 0.
    const int before = static_cast<int>(engine::FindObjectsOfType<engine::SpriteRenderer>().size());
    harness.MouseMove({270, 480});
    harness.MouseButton(0, true, {270, 480});
    harness.Step(1);
    harness.MouseButton(0, false, {270, 480});
    harness.Step(1);
    // Compared with the count from before the tap, because the scene may hold sprites of its own.
    EXPECT_EQ(static_cast<int>(engine::FindObjectsOfType<engine::SpriteRenderer>().size()), before + 1);
    engine::SceneObject* cube = engine::FindObject("Cube");
    ASSERT_TRUE(cube);
    // The camera maps the tapped point (270, 480) to the world's origin. A small error is allowed
    // in x and y, but z must be exactly 0, so the camera's own depth must not reach the cube.
    EXPECT_NEAR(cube->transform().position().x, 0, 0.05f);
    EXPECT_NEAR(cube->transform().position().y, 0, 0.05f);
    EXPECT_EQ(cube->transform().position().z, 0);
    // Press and release are at the same point, so start and end log the same place.
    EXPECT_TRUE(harness.log().Contains("Slide Start (0.00, 0.00)"));
    EXPECT_TRUE(harness.log().Contains("Slide End (0.00, 0.00)"));
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0);
}

}  // namespace
}  // namespace morvella
