/*
 * Checks the debug-line overlay at three levels: the geometry of an arrow, the list of recorded
 * lines with its lifetimes and colours, and the pixels that reach the screen. Drawing calls append
 * to one static list while the overlay is on, and a harness step draws that list and then drops
 * what has expired. Because the switch and the list are shared by the whole process, each test
 * turns the overlay on for itself and the fixture turns it off afterwards.
 */
#include "RenderTestSupport.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/DebugLines.h"

namespace engine::testing {
namespace {

class DebugLinesTest : public RenderTest {
protected:
    // The switch is static and would outlive the test. Turning it off also empties the line list,
    // so the next test starts with neither, as the first assertion of the switching test requires.
    ~DebugLinesTest() override { DebugLines::set_enabled(false); }
};

// Compares by component to a thousandth, because the expected corners are rounded to three
// decimals; exact equality would fail on them.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(DebugLinesTest, ArrowIsShaftThenClosedHeadTurnedAboutTheNormal) {
    struct Case {
        const char* what;
        Vector3 from, to, normal;
        float headSize;
        Vector3 p1, p2;
    };
    // The corners come from the vector pointing back along the shaft, scaled by headSize and
    // turned 45 degrees either way about the normal. In the first case that vector is 10 * 0.3 = 3
    // long, and 3 * 0.7071 = 2.121, so p1 is (10 - 2.121, -2.121). The turn by +45 degrees gives
    // p1 and the opposite turn p2; swapping them breaks the order checked below.
    const Case cases[] = {
        {"along x, normal z, 0.3",
         {0, 0, 0},
         {10, 0, 0},
         {0, 0, 1},
         0.3f,
         {7.879f, -2.121f, 0},
         {7.879f, 2.121f, 0}},
        {"from equal to `to` has no head", {2, 3, 0}, {2, 3, 0}, {0, 0, 1}, 0.3f, {2, 3, 0}, {2, 3, 0}},
        {"a normal along the shaft folds the head onto it",
         {0, 0, 0},
         {10, 0, 0},
         {1, 0, 0},
         0.3f,
         {7, 0, 0},
         {7, 0, 0}},
        {"a negative head points past the tip",
         {0, 0, 0},
         {10, 0, 0},
         {0, 0, 1},
         -0.3f,
         {12.121f, 2.121f, 0},
         {12.121f, -2.121f, 0}},
        {"the head scales with the arrow",
         {0, 0, 0},
         {0, 20, 0},
         {0, 0, 1},
         0.1f,
         {1.414f, 18.586f, 0},
         {-1.414f, 18.586f, 0}},
    };
    const Color red{1, 0, 0, 1};
    for (const Case& c : cases) {
        auto lines = DebugLines::ArrowLines(c.from, c.to, c.normal, red, c.headSize);
        // The four lines form one connected path: shaft, tip to p1, p1 to p2, p2 back to the tip.
        // Each start is compared with the end before it, so a gap in the head would show.
        ExpectNear(lines[0].from, c.from, std::string(c.what) + ": shaft start");
        ExpectNear(lines[0].to, c.to, std::string(c.what) + ": shaft end");
        ExpectNear(lines[1].from, c.to, std::string(c.what) + ": head from the tip");
        ExpectNear(lines[1].to, c.p1, std::string(c.what) + ": first corner");
        ExpectNear(lines[2].from, c.p1, std::string(c.what) + ": across the head");
        ExpectNear(lines[2].to, c.p2, std::string(c.what) + ": second corner");
        ExpectNear(lines[3].from, c.p2, std::string(c.what) + ": back");
        ExpectNear(lines[3].to, c.to, std::string(c.what) + ": back to the tip");
        for (const DebugLine& line : lines) EXPECT_EQ(line.color, red) << c.what;
    }
}

TEST_F(DebugLinesTest, OffRecordsNothingAndSwitchingOffDropsTheLines) {
    ASSERT_FALSE(DebugLines::enabled());
    DebugLines::DrawLine({0, 0}, {1, 1});
    DebugLines::DrawArrow({0, 0}, {1, 0}, {0, 0, 1}, Color::white(), 0.3f);
    EXPECT_TRUE(DebugLines::lines().empty());

    DebugLines::set_enabled(true);
    DebugLines::DrawArrow({0, 0}, {1, 0}, {0, 0, 1}, Color::white(), 0.3f, 5);
    // An arrow is recorded as four separate lines. The duration of 5 seconds means that their
    // disappearance below comes from the switch and not from age.
    EXPECT_EQ(DebugLines::lines().size(), 4u);
    DebugLines::set_enabled(false);
    EXPECT_TRUE(DebugLines::lines().empty());
    DebugLines::set_enabled(true);
    EXPECT_TRUE(DebugLines::lines().empty()) << "nothing comes back";
}

TEST_F(DebugLinesTest, LinesStayForTheirRealSecondsAfterTheirFrame) {
    MakeCamera();
    DebugLines::set_enabled(true);
    Time::set_timeScale(0);  // real time counts, paused or not
    // The three lines differ in their end point, so the survivor can be recognised by x = 2.
    // Durations of zero and below both mean a single frame.
    DebugLines::DrawLine({0, 0}, {1, 0}, Color::white(), 0);
    DebugLines::DrawLine({0, 0}, {2, 0}, Color::white(), 0.5f);
    DebugLines::DrawLine({0, 0}, {3, 0}, Color::white(), -1);
    ASSERT_EQ(DebugLines::lines().size(), 3u);
    harness.Step(1, 0.1);
    ASSERT_EQ(DebugLines::lines().size(), 1u) << "one-frame lines go with the frame";
    EXPECT_EQ(DebugLines::lines()[0].to, (Vector3{2, 0}));
    // Four steps of 0.1 s have now passed since drawing, which is still short of 0.5 s. The fifth
    // step reaches it and the line goes.
    harness.Step(3, 0.1);
    EXPECT_EQ(DebugLines::lines().size(), 1u);
    harness.Step(1, 0.1);
    EXPECT_TRUE(DebugLines::lines().empty());
    Time::set_timeScale(1);
}

TEST_F(DebugLinesTest, GizmoLinesUseTheKeptColourForOneFrame) {
    DebugLines::set_enabled(true);
    const Color blue{0, 0, 1, 1};
    DebugLines::DrawGizmoLine({0, 0}, {1, 0});
    DebugLines::set_gizmoColor(blue);
    DebugLines::DrawGizmoArrow({0, 0}, {1, 0}, {0, 0, 1}, 0.3f);
    const auto& lines = DebugLines::lines();
    // One line and the four of the arrow. The first stays white although the colour changed after
    // it was drawn, so a line takes its colour at the moment of the call.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].color, Color::white());
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].color, blue);
    EXPECT_EQ(DebugLines::gizmoColor(), blue) << "the colour stays set";
    harness.Step(1);
    EXPECT_TRUE(DebugLines::lines().empty());
}

TEST_F(DebugLinesTest, LinesAreDrawnOverTheWorldOnlyWhileOn) {
    MakeCamera();
    // 10 pixels a unit, world (0, 0) at pixel (50, 100): a horizontal line at y = 5 is row 50.
    DebugLines::DrawLine({-4, 5}, {4, 5}, {0, 1, 0, 1});
    harness.Step(1);
    EXPECT_EQ(Pixel(50, 50), Rgb(0, 0, 0)) << "off: nothing drawn";

    DebugLines::set_enabled(true);
    DebugLines::DrawLine({-4, 5}, {4, 5}, {0, 1, 0, 1});
    // The box covers columns 40 to 60 and rows 40 to 60. Column 50 therefore tests the line
    // against the box, while column 20 (x = -3) tests it over the bare background.
    MakeBox("box", {0, 5, 0}, {2, 2}, {1, 0, 0, 1});
    harness.Step(1);
    EXPECT_EQ(Pixel(50, 50), Rgb(0, 255, 0)) << "over the box";
    EXPECT_EQ(Pixel(20, 50), Rgb(0, 255, 0));
    EXPECT_EQ(Pixel(50, 45), Rgb(255, 0, 0)) << "the box beside the line";
    harness.Step(1);
    EXPECT_EQ(Pixel(20, 50), Rgb(0, 0, 0)) << "a one-frame line is gone in the next picture";
}

TEST_F(DebugLinesTest, PhysicsOutlinesShowWhileBothSwitchesAreOn) {
    MakeCamera();
    SceneObject* box = SceneObject::Create("collider");
    box->AddComponent<BoxCollider>()->set_size({4, 4});
    // One switch is turned on before each step, so the two black results show that neither switch
    // is enough alone.
    harness.Step(1);
    EXPECT_EQ(Pixel(30, 100), Rgb(0, 0, 0)) << "physics debug drawing is off";
    Physics::set_debugDrawEnabled(true);
    harness.Step(1);
    EXPECT_EQ(Pixel(30, 100), Rgb(0, 0, 0)) << "the overlay is off";
    DebugLines::set_enabled(true);
    harness.Step(1);
    // The test asks for any colour but black, leaving the outline's colour free to change. The
    // edge at x = -2 falls on column 50 - 2 * 10 = 30.
    EXPECT_NE(Pixel(30, 100), Rgb(0, 0, 0)) << "the box's left edge at x = -2";
    EXPECT_EQ(Pixel(50, 100), Rgb(0, 0, 0)) << "outlines only";
    EXPECT_TRUE(DebugLines::lines().empty()) << "outlines are drawn, not kept";
}

}  // namespace
}  // namespace engine::testing
