/*
 * Checks how an AnimationCurve turns a time into a value, first between keys against sums worked
 * by hand, then outside them under the wrap modes. The ready-made shapes, stepped tangents and key
 * insertion follow. The last test passes curves through JSON in both directions, where FromJson
 * parses a text, fills a curve through ReadFields and reports how many mistakes the ReadContext
 * counted. None of the tests needs a scene or a running frame loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/animation/Animation.h"

namespace engine {
namespace {

// Mistakes in the fields are counted in the context and don't stop the read, so a curve comes back
// either way. A text that isn't JSON at all throws in parse.
AnimationCurve FromJson(const char* text, int* errors = nullptr) {
    AnimationCurve curve;
    ReadContext context("curve");
    ReadFields(nlohmann::json::parse(text), curve, context);
    if (errors) *errors = context.errorCount();
    return curve;
}

TEST(AnimationCurve, HermiteSegmentsMatchHandComputedValues) {
    // h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2, h11 = s^3 - s^2,
    // v = h00 v0 + h10 dt m0 + h01 v1 + h11 dt m1.
    AnimationCurve flat({Keyframe{0, 0}, Keyframe{1, 1}});
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(flat.Evaluate(0.25f), 0.15625f);

    // dt 2, s 0.5: 0.125*2*2 + 0.5*1 + (-0.125)*2*(-1) = 1.25
    AnimationCurve sloped({Keyframe{0, 0, 0, 2}, Keyframe{2, 1, -1, 0}});
    EXPECT_FLOAT_EQ(sloped.Evaluate(1.0f), 1.25f);
    // s 0.25: h00 .84375, h10 .140625, h01 .15625, h11 -.046875 -> .5625 + .15625 + .09375
    EXPECT_FLOAT_EQ(sloped.Evaluate(0.5f), 0.8125f);

    // Three keys: the middle key's own slopes shape both segments.
    AnimationCurve peak({Keyframe{0, 0}, Keyframe{1, 2, 1, -1}, Keyframe{3, 0}});
    EXPECT_FLOAT_EQ(peak.Evaluate(1.0f), 2.0f);
    // second segment, dt 2, s .5: .5*2 + .125*2*(-1) + 0 = 0.75
    EXPECT_FLOAT_EQ(peak.Evaluate(2.0f), 0.75f);

    // A curve without keys gives 0, and one with a single key gives that key's value at any time,
    // even before it.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve({Keyframe{2, 7}}).Evaluate(-5), 7.0f);
}

TEST(AnimationCurve, WrapModesBeforeAndAfterTheKeys) {
    struct Case {
        WrapMode pre, post;
        float time, expected;
    };
    // The curve is the line from (0, 0) to (1, 1), so each expected value is simply the wrapped
    // time. Loop takes 3.5 to 0.5 and -0.25 to 0.75. PingPong has a period of 2: 2.5 becomes 0.5,
    // and -1.25 mirrors to 1.25, which runs back to 0.75.
    const Case cases[] = {
        {WrapMode::Clamp, WrapMode::Clamp, 5.0f, 1.0f},
        {WrapMode::Clamp, WrapMode::Clamp, -3.0f, 0.0f},
        {WrapMode::Clamp, WrapMode::Loop, 1.25f, 0.25f},
        {WrapMode::Clamp, WrapMode::Loop, 3.5f, 0.5f},
        {WrapMode::Loop, WrapMode::Clamp, -0.25f, 0.75f},
        {WrapMode::Clamp, WrapMode::PingPong, 1.25f, 0.75f},
        {WrapMode::Clamp, WrapMode::PingPong, 2.5f, 0.5f},
        {WrapMode::PingPong, WrapMode::Clamp, -0.25f, 0.25f},
        {WrapMode::PingPong, WrapMode::Clamp, -1.25f, 0.75f},
    };
    for (const Case& c : cases) {
        AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
        curve.set_preWrapMode(c.pre);
        curve.set_postWrapMode(c.post);
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f) << "at " << c.time;
    }
}

TEST(AnimationCurve, HelpersAndSteps) {
    AnimationCurve line = AnimationCurve::Linear(1, 10, 3, 20);
    // The line climbs 10 over 2 seconds, so half a second after its first key it has gained 2.5.
    EXPECT_FLOAT_EQ(line.Evaluate(2), 15.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 12.5f);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 4, 3).Evaluate(2.7f), 3.0f);
    // With flat ends the value at 0.1 is 10 * (3 * 0.01 - 2 * 0.001) = 0.28, where a straight line
    // would already be at 1.
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 10);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 5.0f);
    EXPECT_LT(ease.Evaluate(0.1f), 1.0f);  // slow start, unlike a line

    AnimationCurve steps({Keyframe{0, 0}, Keyframe{1, 1}, Keyframe{2, 5}});
    // Stepped tangents hold the left key's value right up to the next key, which takes over
    // exactly at its own time.
    steps.SetConstantTangents();
    EXPECT_FLOAT_EQ(steps.Evaluate(0.99f), 0.0f);
    EXPECT_FLOAT_EQ(steps.Evaluate(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(steps.Evaluate(2.0f), 5.0f);

    AnimationCurve added;
    added.AddKey(2, 4);
    // The earlier key is added second on purpose: AddKey has to keep the keys in time order.
    added.AddKey(0, 0);
    ASSERT_EQ(added.length(), 2);
    EXPECT_EQ(added.keys().front().time, 0.0f);
}

TEST(AnimationCurve, ReadsAndWritesJson) {
    int errors = 0;
    // The text mixes the accepted forms: keys as arrays of time, value, in slope and out slope or
    // as objects, wrap modes by name or by number, and infinite slopes as strings because JSON has
    // no number for them.
    AnimationCurve read = FromJson(
        R"({"keys": [[1, 2], {"time": 0, "value": 0, "outTangent": 2}, [2, 3, "inf", "-inf"]],
            "postWrapMode": "PingPong", "preWrapMode": 1})",
        &errors);
    EXPECT_EQ(errors, 0);
    ASSERT_EQ(read.length(), 3);
    EXPECT_EQ(read.keys()[0].time, 0.0f);  // sorted by time
    EXPECT_EQ(read.keys()[0].outTangent, 2.0f);
    EXPECT_TRUE(std::isinf(read.keys()[2].inTangent));
    EXPECT_EQ(read.postWrapMode(), WrapMode::PingPong);
    EXPECT_EQ(read.preWrapMode(), WrapMode::Loop);
    EXPECT_FLOAT_EQ(read.Evaluate(1.5f), 2.0f);  // the infinite slope holds the left value

    AnimationCurve copy;
    ReadContext context("copy");
    // Comparing all the keys after the round trip also covers the infinite slopes, which must
    // survive being written.
    ReadFields(WriteFields(read), copy, context);
    EXPECT_EQ(context.errorCount(), 0);
    EXPECT_EQ(copy.keys(), read.keys());
    EXPECT_EQ(copy.postWrapMode(), WrapMode::PingPong);

    AnimationCurve linear = FromJson(R"({"keys": [[0, 0], [2, 4]], "tangents": "linear"})");
    EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 1.0f);

    // Three separate mistakes are counted: a key with three numbers, an unknown wrap mode and an
    // unknown tangents word. The first doesn't end the read.
    FromJson(R"({"keys": [[0, 0, 1]], "postWrapMode": "Sideways", "tangents": "wobbly"})", &errors);
    EXPECT_EQ(errors, 3);
}

}  // namespace
}  // namespace engine
