// The first stage played twice in one engine, a minute apart, with the same input and the same
// random state: every frame gives the same head position, however long the engine has run.

#include <gtest/gtest.h>

#include <vector>

#include "FirstStage.h"
#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "stage/GameMain.h"
#include "support/Harness.h"

namespace morvella {
namespace {

class ReplayInOneEngineTest : public ::testing::Test {
protected:
    void SetUp() override { testing::SelectFirstStage(); }

    /// A stroke down the screen from (270, 800): `moves` moves of 10 px, one a frame, lifted
    /// with the last one.
    struct Stroke {
        int frame;
        int moves;
    };

    std::vector<engine::Vector3> Play() {
        engine::Random::set_state({11, 22, 33, 44});
        GameMain* main = testing::LoadStage(harness);
        EXPECT_NE(main, nullptr);
        harness.Tap({270, 480});
        // Strokes at and near the flick's time limit (half a second): 30 and 29 gaps between
        // their samples, and a quick one.
        const Stroke strokes[] = {{20, 31}, {200, 30}, {400, 8}};
        std::vector<engine::Vector3> positions;
        for (int frame = 0; frame < 600; ++frame) {
            for (const Stroke& s : strokes) {
                const engine::Vector2 at{270, 800.0f - 10.0f * static_cast<float>(frame - s.frame)};
                if (frame == s.frame) harness.Touch(0, engine::TouchPhase::Began, at);
                if (frame > s.frame && frame <= s.frame + s.moves)
                    harness.Touch(
                        0, frame == s.frame + s.moves ? engine::TouchPhase::Ended : engine::TouchPhase::Moved,
                        at);
            }
            harness.Step();
            positions.push_back(HeadPosition());
        }
        harness.Load("Main_Level");
        harness.Step(1);
        return positions;
    }
    static engine::Vector3 HeadPosition() {
        const MorvellaManager* chain = MorvellaManager::instance();
        const PeltoCharacter* head = chain ? chain->Underside() : nullptr;
        return head ? head->transform().position() : engine::Vector3{};
    }

    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
};

TEST_F(ReplayInOneEngineTest, TheSameInputAMinuteLaterGivesTheSameFrames) {
    const std::vector<engine::Vector3> first = Play();
    harness.Step(3600);
    testing::SelectFirstStage();
    const std::vector<engine::Vector3> second = Play();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
}

}  // namespace
}  // namespace morvella
