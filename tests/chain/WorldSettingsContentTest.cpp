/*
 * Loads the shipped world settings and evaluates their maps at each character count from 1 to 200,
 * so that an edit to the content which breaks play fails here. Each count is also compared with
 * the one before it, to catch a camera size or fall speed that drops as the chain grows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "chain/MVWorldSettings.h"
#include "engine/scene/Asset.h"
#include "support/Harness.h"

namespace morvella {
namespace {

// The game's own world settings, as the chain, the camera and the level content read them.
TEST(WorldSettingsContent, EveryMapAnswersAPlayableValueForOneToTwoHundredCharacters) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    const auto settings = engine::Assets::Get<MVWorldSettings>("settings/world/WorldSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0);

    float lastCamera = 0, lastFall = 0;
    for (int count = 1; count <= 200; ++count) {
        const float n = static_cast<float>(count);
        const float camera = settings->connection2CameraSize().Map(n);
        const float fall = settings->connection2TargetVelocityCurve().Map(n);
        const float move = settings->connection2MoveSpeed().Map(n);
        const float extra = settings->connection2CharacterRelatedVelocity().InverseLerpA2B(n);
        const float pitch = settings->connection2PitchAtConnection().InverseLerpA2B(n);
        const float item = settings->connection2ItemrelatedVelocity().InverseLerpA2B(n);
        // Checked first and fatally, since the comparisons below mean nothing for a NaN or an
        // infinity.
        for (float v : {camera, fall, move, extra, pitch, item}) ASSERT_TRUE(std::isfinite(v)) << count;

        // The small slack forgives float rounding on flat stretches of a curve.
        EXPECT_GE(camera, lastCamera - 1e-4f) << count << ": the view never closes in as the chain grows";
        EXPECT_GE(fall, lastFall - 1e-4f) << count << ": the fall never slows as the chain grows";
        EXPECT_GT(fall, 0) << count;
        EXPECT_GT(move, 0) << count;
        EXPECT_GT(extra, 0) << count << ": on average the head catches up with what falls below it";
        EXPECT_LT(extra, fall) << count << ": which still falls, not rises";
        lastCamera = camera;
        lastFall = fall;
    }
    const auto& fall = settings->connection2TargetVelocityCurve();
    // The last 80 characters may add less than a tenth of the final speed: if it were 20 at 200,
    // it would have to be above 18 at 120.
    EXPECT_LT(fall.Map(200) - fall.Map(120), 0.1f * fall.Map(200)) << "the fall speed levels off";
}

}  // namespace
}  // namespace morvella
