// Perlin noise's range and smoothness, quaternion turns and Euler angles, and the
// run-in-background flag.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Noise.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "support/Harness.h"

namespace engine {
namespace {

// Samples a 200 by 200 grid reaching from about -17 to 17 in x and -21 to 23 in y, so negative
// coordinates and many different places within a cell are covered.
TEST(Noise, StaysInTheUnitRangeIsSmoothAndRepeatsItself) {
    // Each starts at the opposite end of the range, so the first sample replaces both or narrows
    // them.
    float low = 1, high = 0;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j) {
            const float x = i * 0.173f - 17, y = j * 0.219f - 21;
            const float n = Noise::Perlin(x, y);
            ASSERT_GE(n, 0) << x << ", " << y;
            ASSERT_LE(n, 1) << x << ", " << y;
            low = std::min(low, n), high = std::max(high, n);
            // A change of at most 0.01 over a step of 0.001 limits the slope to about 10, so a
            // jump at a cell border would show.
            ASSERT_NEAR(Noise::Perlin(x + 0.001f, y), n, 0.01f) << "smooth at " << x << ", " << y;
        }
    EXPECT_LT(low, 0.3f) << "it wanders well below the middle";
    EXPECT_GT(high, 0.7f) << "and well above it";
    // Gradient noise is zero at whole coordinates, which is the middle, 0.5, once mapped to the
    // range 0 to 1.
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {3.0f, -7.0f}, {100.0f, 42.0f}})
        EXPECT_FLOAT_EQ(Noise::Perlin(x, y), 0.5f) << "a lattice point: " << x << ", " << y;
    // A float near 256 has a spacing of about 0.00003, so 256.3 does not have quite the same
    // fraction as 0.3 and the comparison needs a tolerance.
    EXPECT_NEAR(Noise::Perlin(0.3f, 0.46f), Noise::Perlin(256.3f, 0.46f), 1e-4f) << "a period of 256";
    // NaN gives the middle value instead of spreading into the result.
    EXPECT_FLOAT_EQ(Noise::Perlin(NAN, 1), 0.5f);
}

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

TEST(Quaternion, AngleAxisTurnsCounterClockwiseLookingDownTheAxis) {
    struct Case {
        const char* what;
        float degrees;
        Vector3 axis;
        Vector3 v;
        Vector3 expected;
    };
    // The sine and cosine of 45 degrees: turning (-3, 0, 0) by 45 about z gives (-3 * h, -3 * h,
    // 0), about (-2.12, -2.12, 0).
    const float h = 0.70710678f;
    const Case cases[] = {
        {"90 about z takes x to y", 90, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {"-90 about z takes x to -y", -90, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}},
        {"45 about z", 45, {0, 0, 1}, {-3, 0, 0}, {-3 * h, -3 * h, 0}},
        {"the axis's length does not matter", 45, {0, 0, 7}, {-3, 0, 0}, {-3 * h, -3 * h, 0}},
        {"90 about x takes y to z", 90, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"90 about y takes z to x", 90, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {"a vector along the axis stays", 45, {1, 0, 0}, {-3, 0, 0}, {-3, 0, 0}},
        {"a zero axis turns nothing", 45, {0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
        {"a full turn comes back", 360, {1, 1, 0}, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases)
        ExpectNear(Quaternion::AngleAxis(c.degrees, c.axis) * c.v, c.expected, c.what);
}

// Rotations do not commute, so the same two quarter turns are multiplied in both orders and have
// to send the x axis to different places.
TEST(Quaternion, ProductAppliesTheRightHandRotationFirst) {
    Quaternion aboutZ = Quaternion::AngleAxis(90, {0, 0, 1});
    Quaternion aboutX = Quaternion::AngleAxis(90, {1, 0, 0});
    // x -> (about z) y -> (about x) z.
    ExpectNear((aboutX * aboutZ) * Vector3{1, 0, 0}, {0, 0, 1}, "z then x");
    // x -> (about x) x -> (about z) y.
    ExpectNear((aboutZ * aboutX) * Vector3{1, 0, 0}, {0, 1, 0}, "x then z");
    ExpectNear(Quaternion::identity() * Vector3{1, 2, 3}, {1, 2, 3}, "identity");
}

// Euler angles are in degrees and apply about z first, then x, then y. Rows that turn about a
// single axis fix the sign of each turn; the row with two angles fixes the order.
TEST(Quaternion, TurnsVectorsAboutZThenXThenY) {
    struct Row {
        const char* name;
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    const Row rows[] = {
        {"none", {0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
        {"a quarter about z", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {"a quarter about x", {90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"a quarter about y", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {"a half about y mirrors x", {0, 180, 0}, {1, 1, 0}, {-1, 1, 0}},
        // z first (x axis to y), then x (y to z): x ends on z.
        {"z then x", {90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Row& row : rows) ExpectNear(Quaternion::Euler(row.euler) * row.in, row.out, row.name);
    const Quaternion a = Quaternion::AngleAxis(30, {0, 0, 1}), b = Quaternion::AngleAxis(60, {0, 0, 1});
    // 30 and 60 degrees about one axis add up to 90. The axis of length 2 on the other side has to
    // be normalized for the two to match.
    EXPECT_NEAR(Quaternion::Angle(a * b, Quaternion::AngleAxis(90, {0, 0, 2})), 0, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), a), 30, 1e-3f);
    // Compared exactly: a zero axis has to give the identity itself, not something near it.
    EXPECT_EQ(Quaternion::AngleAxis(45, {}), Quaternion::identity()) << "no axis, no turn";
}

TEST(Quaternion, EulerAnglesGiveTheSameTurnBack) {
    struct Row {
        Vector3 euler;
        // Negative angles come back with 360 added: -40 as 320 and -100 as 260. The x angles put
        // in stay within 90 degrees of zero, since beyond that another triple describes the same
        // turn, as (180, 0, 0) and (0, 180, 180) do.
        Vector3 expected;  // in [0, 360)
    };
    const Row rows[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-40, 170, -100}, {320, 170, 260}},
        {{89, 10, 20}, {89, 10, 20}}, {{0, 180, 0}, {0, 180, 0}},
        {{0, 0, 360}, {0, 0, 0}},     {{30, -45, 0}, {30, 315, 0}},
    };
    for (const Row& row : rows) {
        const Vector3 back = Quaternion::Euler(row.euler).eulerAngles();
        ExpectNear(back, row.expected, "angles");
        // Compares the turns themselves as well as the numbers, so the angles read back have to
        // rebuild the same rotation.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(row.euler)), 0, 0.05f);
    }
    // Straight up: only the sum of y and z is fixed, and the turn still comes back.
    const Quaternion up = Quaternion::Euler({90, 30, 40});
    // Only x is compared as a number here. Many pairs of y and z describe this turn, so the pair
    // is judged by the rotation it rebuilds.
    EXPECT_NEAR(up.eulerAngles().x, 90, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(up.eulerAngles()), up), 0, 0.1f);
}

TEST(Application, RunInBackgroundIsRecordedAndTheLoopRunsEitherWay) {
    morvella::testing::Harness harness;
    for (bool run : {true, false}) {
        Application::set_runInBackground(run);
        EXPECT_EQ(Application::runInBackground(), run);
        // Taken anew for each setting, because the same harness keeps counting frames across both
        // rounds.
        const int before = Time::frameCount();
        harness.Step(3);
        EXPECT_EQ(Time::frameCount(), before + 3);
    }
}

}  // namespace
}  // namespace engine
