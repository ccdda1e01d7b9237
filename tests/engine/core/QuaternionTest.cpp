/*
 * Rotates vectors by quaternions built from an angle in degrees and an axis, and compares the
 * results with vectors worked out by hand. One test walks a table of single rotations, and the
 * other multiplies two rotations to pin down which of them acts first. Both report through
 * ExpectNear, whose label names the case that failed.
 */
#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"

namespace engine {
namespace {

// Allows 1e-4 on each component, because float sines and cosines seldom land exactly on 0 or 1.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(Quaternion, AngleAxisTurnsCounterClockwiseLookingDownTheAxis) {
    struct Case {
        const char* what;
        float degrees;
        Vector3 axis;
        Vector3 v;
        Vector3 expected;
    };
    // The sine and cosine of 45 degrees: (-3, 0, 0) turned by 45 about z is (-3 * h, -3 * h, 0),
    // about (-2.1213, -2.1213, 0).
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

TEST(Quaternion, ProductAppliesTheRightHandRotationFirst) {
    Quaternion aboutZ = Quaternion::AngleAxis(90, {0, 0, 1});
    Quaternion aboutX = Quaternion::AngleAxis(90, {1, 0, 0});
    // x -> (about z) y -> (about x) z.
    ExpectNear((aboutX * aboutZ) * Vector3{1, 0, 0}, {0, 0, 1}, "z then x");
    // x -> (about x) x -> (about z) y.
    ExpectNear((aboutZ * aboutX) * Vector3{1, 0, 0}, {0, 1, 0}, "x then z");
    ExpectNear(Quaternion::identity() * Vector3{1, 2, 3}, {1, 2, 3}, "identity");
}

}  // namespace
}  // namespace engine
