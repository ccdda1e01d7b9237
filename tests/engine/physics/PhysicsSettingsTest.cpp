/*
 * Reads JSON into fresh settings and checks that a value out of range costs one warning and leaves
 * its default, while a number no float can hold makes the read fail. The rows pair input with the
 * expected values and warnings; the read context counts the warnings and the log capture holds
 * their text.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsSettings.h"
#include "support/Harness.h"

namespace engine {
namespace {

TEST(PhysicsSettingsTest, ValuesOutsideTheirRangesAreOneWarningEachAndTheDefaultsStand) {
    struct Row {
        const char* json;
        Vector2 gravity;
        int velocityIterations;
        std::vector<const char*> warnings;
    };
    const Vector2 earth{0, -9.81f};
    // Gravity is limited by its length, not by component: (800, -800) is about 1131 long and
    // refused, while (0, -1000) is exactly at the limit and kept.
    const Row rows[] = {
        {R"({"_gravity": [0, -1000], "_velocityIterations": 100})", {0, -1000}, 100, {}},
        {R"({"_gravity": [3, -4], "_velocityIterations": 1})", {3, -4}, 1, {}},
        {R"({"_gravity": [800, -800]})",
         earth,
         8,
         {"Physics.json: _gravity: [800, -800] is stronger than 1000; the default stands"}},
        {R"({"_gravity": [1e30, 0], "_velocityIterations": 2147483647, "_positionIterations": 0})",
         earth,
         8,
         {"_gravity: [1e+30, 0] is stronger", "_velocityIterations: 2147483647 is out of range [1, 100]",
          "_positionIterations: 0 is out of range [1, 100]"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        // Made anew for each row, so counts start from zero.
        morvella::testing::LogCapture log;
        PhysicsSettings settings;
        ReadContext context("Physics.json");
        EXPECT_TRUE(ReadFields(nlohmann::json::parse(row.json), settings, context));
        EXPECT_EQ(settings.gravity(), row.gravity);
        EXPECT_EQ(settings.velocityIterations(), row.velocityIterations);
        EXPECT_EQ(context.warningCount(), static_cast<int>(row.warnings.size()));
        for (const char* warning : row.warnings) EXPECT_EQ(log.Count(warning), 1) << warning;
    }

    morvella::testing::LogCapture log;
    PhysicsSettings settings;
    ReadContext context("Physics.json");
    // A float ends near 3.4e38, so -1e39 can't be read at all, whereas the 1e30 above fits and is
    // merely too strong.
    EXPECT_FALSE(ReadFields(nlohmann::json::parse(R"({"_gravity": [0, -1e39]})"), settings, context))
        << "past a float is malformed";
    EXPECT_EQ(settings.gravity(), earth);
    EXPECT_TRUE(log.Contains("Physics.json: _gravity: "));
}

}  // namespace
}  // namespace engine
