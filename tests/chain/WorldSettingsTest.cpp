/*
 * Checks the two kinds of range map on hand-made tables, then the settings asset that is built
 * from them. Both maps turn an input into a position within a range, hold it between 0 and 1, and
 * read the result from a second range or from a curve. The last test reads one file and repeats
 * the same checks on a written and re-read copy, so a field lost on the way shows up as a wrong
 * value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chain/MVWorldSettings.h"
#include "core/helpers/RangeMap.h"
#include "core/settings/CurveRangeMap.h"
#include "engine/animation/Animation.h"
#include "engine/scene/Asset.h"
#include "engine/scene/ReflectIO.h"
#include "support/Harness.h"

namespace morvella {
namespace {

// One case for either map: the input range, the value put in and the value expected back.
struct MapRow {
    const char* name;
    MinMax from;
    float input;
    float expected;
};

TEST(WorldSettingsMaps, RangeMapSaturatesAtBothEndsAndAnswersRangeBMinForAnEmptyRange) {
    // For the inside row, 51 lies (51 - 1) / 200 = 0.25 of the way, and 2 + 0.25 * 6 = 3.5. An
    // empty range has no width to divide by, so it answers 2 wherever the input lies.
    const MapRow rows[] = {
        {"below the range", {1, 201}, -40, 2},  {"at the minimum", {1, 201}, 1, 2},
        {"inside", {1, 201}, 51, 3.5f},         {"at the maximum", {1, 201}, 201, 8},
        {"above the range", {1, 201}, 1000, 8}, {"empty range, below", {5, 5}, 1, 2},
        {"empty range, on it", {5, 5}, 5, 2},   {"empty range, above", {5, 5}, 9, 2},
    };
    for (const MapRow& row : rows) {
        const RangeMap map{row.from, MinMax(2, 8)};
        EXPECT_FLOAT_EQ(map.InverseLerpA2B(row.input), row.expected) << row.name;
    }
    const RangeMap map{MinMax(0, 10), MinMax(0, 100)};
    // Halfway through A is 5, and 5 lies 0.05 of the way through 0 to 100.
    EXPECT_FLOAT_EQ(map.LerpA2B(0.5f), 0.05f) << "range A read at t, placed back into range B";
}

TEST(WorldSettingsMaps, CurveRangeMapReadsTheCurveOnlyBetweenZeroAndOne) {
    // A looping curve would answer 20 at 1.5 and 20 at -0.5; clamping reads its ends instead.
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 10, 1, 30);
    curve.set_preWrapMode(engine::WrapMode::Loop);
    curve.set_postWrapMode(engine::WrapMode::Loop);
    // Input 26 gives t = 0.25 and 10 + 0.25 * 20 = 15. Input 151 gives t = 1.5, which must read as
    // 1 and answer 30.
    const MapRow rows[] = {
        {"below the range", {1, 101}, -50, 10}, {"at the minimum", {1, 101}, 1, 10},
        {"inside", {1, 101}, 26, 15},           {"at the maximum", {1, 101}, 101, 30},
        {"above the range", {1, 101}, 151, 30}, {"empty range", {4, 4}, 9, 10},
    };
    for (const MapRow& row : rows) {
        const CurveRangeMap map{row.from, curve};
        EXPECT_FLOAT_EQ(map.Map(row.input), row.expected) << row.name;
    }
}

TEST(WorldSettingsMaps, EveryMapReadsFromItsFileAndSurvivesAWriteAndRead) {
    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/chain"}};
    const auto settings = engine::Assets::Get<MVWorldSettings>("settings/Tuning");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0);

    engine::ReadContext context("copy");
    MVWorldSettings copy;
    // The copy starts from defaults and gets its values solely through the written fields.
    ASSERT_TRUE(engine::ReadFields(engine::WriteFields(*settings), copy, context));

    for (const MVWorldSettings* s : {settings.get(), &copy}) {
        // Names the failing side in messages, as both run the same checks.
        const std::string which = s == &copy ? "copy" : "file";
        EXPECT_FLOAT_EQ(s->connection2CameraSize().Map(51), 20) << which;
        EXPECT_FLOAT_EQ(s->connection2CameraSize().Map(150), 30) << which << ": saturates, does not loop";
        EXPECT_NEAR(s->connection2TargetVelocityCurve().Map(100.5f), 18, 1e-4) << which;
        EXPECT_FLOAT_EQ(s->connection2MoveSpeed().Map(30), 8) << which << ": an empty range reads the start";
        EXPECT_FLOAT_EQ(s->connection2CharacterRelatedVelocity().InverseLerpA2B(101), 5) << which;
        EXPECT_FLOAT_EQ(s->connection2PitchAtConnection().InverseLerpA2B(50), 1) << which;
        EXPECT_FLOAT_EQ(s->connection2ItemrelatedVelocity().InverseLerpA2B(50), 0) << which;
    }
}

}  // namespace
}  // namespace morvella
