// Every authored stage played from the tap to the mouth, left alone and steered by strokes
// as a player would: the chain's head stays inside the stage camera's view every frame.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "FirstStage.h"
#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/helpers/MVGlobalExtensions.h"
#include "engine/render/Render.h"
#include "stage/GameMain.h"

namespace morvella {
namespace {

using State = GameMain::StateIs;

/// Sideways strokes across the screen's middle, every two seconds, to the right and back.
void Steer(testing::Harness& harness, int frame) {
    // A stroke takes frames 0 to 24 of each 120, so the finger is up for the remaining 95 frames
    // before the next one begins.
    constexpr int kEvery = 120, kMoves = 24;
    const int at = frame % kEvery;
    // The first 120 frames get no stroke. The test uses > rather than >=, because frame 24 must
    // still pass to send Ended; otherwise the finger would stay down.
    if (frame < kEvery || at > kMoves) return;
    // Frame 120 gives 1, which is odd, so that stroke runs from x 270 down to 78; frame 240 gives
    // 2 and runs from 270 up to 462.
    const float direction = (frame / kEvery) % 2 == 0 ? 1.0f : -1.0f;
    const engine::Vector2 point{270 + direction * 8.0f * static_cast<float>(at), 600};
    const engine::TouchPhase phase = at == 0        ? engine::TouchPhase::Began
                                     : at == kMoves ? engine::TouchPhase::Ended
                                                    : engine::TouchPhase::Moved;
    harness.Touch(0, phase, point);
}

class ChainInFrameTest : public ::testing::TestWithParam<std::tuple<const char*, bool>> {
protected:
    void TearDown() override { testing::EndStage(harness); }
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
};

TEST_P(ChainInFrameTest, TheHeadStaysInViewFromTheTapToTheMouth) {
    const char* const stage = std::get<0>(GetParam());
    const bool steered = std::get<1>(GetParam());
    testing::SelectFirstStage();
    auto waypoints = MVGameSettings::main()->waypointDataList();
    // Replaces the selection made by SelectFirstStage, and has to come before LoadStage so that
    // the stage named by the parameter is the one loaded.
    waypoints->set_selected(waypoints->GetWaypointData(stage));
    GameMain* main = testing::LoadStage(harness);
    ASSERT_NE(main, nullptr);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    harness.Tap({270, 480});

    int frame = 0, outside = 0, firstOutside = -1;
    engine::Vector3 where;
    engine::Rect seen;
    // The predicate doubles as the per-frame probe: it returns false to keep the play going, for
    // at most 9000 frames, or 150 seconds at 60 frames a second.
    const bool reached = harness.StepUntil(
        [&] {
            // Checked before the view, so the frame that enters this state ends the run without
            // being measured.
            if (main->currentStateIs() == State::IntoTheMouth) return true;
            const MorvellaManager* chain = MorvellaManager::instance();
            const PeltoCharacter* head = chain ? chain->Underside() : nullptr;
            // Frames without a manager or a head are passed over and count neither as inside nor
            // as outside.
            if (head) {
                const engine::Vector3 p = head->transform().position();
                const engine::Rect view = MVGlobalExtensions::E_GetOrthographicRect(camera);
                // The increment happens only when the head is out of view, and compares equal to 0
                // just once. So outside counts each such frame, while the frame, position and view
                // kept for the message are those of the first.
                if (!view.Contains({p.x, p.y}) && outside++ == 0)
                    firstOutside = frame, where = p, seen = view;
            }
            if (steered) Steer(harness, frame);
            ++frame;
            return false;
        },
        60 * 150);
    // A run that times out must fail here, since zero frames out of view would prove nothing about
    // a fall that never reached the mouth.
    ASSERT_TRUE(reached) << "state " << static_cast<int>(main->currentStateIs());
    EXPECT_EQ(outside, 0) << outside << " frames out of view, first at frame " << firstOutside << " at ("
                          << where.x << ", " << where.y << "), view x " << seen.xMin() << ".." << seen.xMax()
                          << ", y " << seen.yMin() << ".." << seen.yMax();
}

// Three stages times two ways of playing give six tests.
INSTANTIATE_TEST_SUITE_P(EachStage, ChainInFrameTest,
                         ::testing::Combine(::testing::Values("S01", "S02", "S03"), ::testing::Bool()),
                         [](const auto& info) {
                             // The name has to be unique for each pair and hold only letters,
                             // digits or underscores for GoogleTest, as in S01Steered.
                             return std::string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "Steered" : "Unsteered");
                         });

}  // namespace
}  // namespace morvella
