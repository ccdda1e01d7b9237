// The first stage played to its saved record twice, each in a fresh engine: once making the
// picture every frame, once only the last frame's. Drawing changes nothing of the play: the
// score, the counts, the save file and the last picture are the same.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "FirstStage.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/save/SaveDataStream.h"
#include "core/save/SaveTestSupport.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/render/Render.h"
#include "engine/ui/Button.h"
#include "stage/GameMain.h"
#include "ui/BasePrinter.h"
#include "ui/MainSceneUI.h"

namespace morvella {
namespace {

struct Played {
    int score = -1;
    int connections = 0;
    int swallowed = 0;
    engine::Bytes save;
    std::vector<engine::Color32> picture;
    int picturesMade = 0;
};

Played Play(int drawEvery) {
    Played out;
    std::optional<testing::SaveSandbox> sandbox{std::in_place};
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = drawEvery}};
    testing::SelectFirstStage();
    GameMain* main = testing::LoadStage(harness);
    EXPECT_NE(main, nullptr);
    if (!main) return out;
    harness.Tap({270, 480});
    auto count = [&] { out.picturesMade += engine::Graphics::lastFrameStats().screenDrawn ? 1 : 0; };
    const auto file = sandbox->playerFile();
    bool pressed = false;
    const bool saved = harness.StepUntil(
        [&] {
            count();
            // A stroke or two, so the replay is not only the fall.
            if (engine::Time::frameCount() == 400) harness.Touch(0, engine::TouchPhase::Began, {270, 600});
            if (engine::Time::frameCount() == 420) harness.Touch(0, engine::TouchPhase::Ended, {420, 600});
            // The receipt waits for the player: press its map button once it has come in.
            BasePrinter* printer = MainSceneUI::instance() ? MainSceneUI::instance()->printer() : nullptr;
            engine::Button* map = printer ? printer->GetMapButton() : nullptr;
            if (!pressed && map && map->sceneObject()->activeInHierarchy()) {
                map->onClick().Invoke();
                pressed = true;
            }
            auto data = SaveDataStream::LoadPlayerSaveData();
            const StageSaveData* record = data ? data->stageSaveDataList().GetStageSaveData("S01") : nullptr;
            return pressed && record && record->playCount() == 1 && std::filesystem::exists(file);
        },
        60 * 150);
    EXPECT_TRUE(saved);
    harness.Step(30);
    engine::Graphics::RequestPicture();
    harness.Step(1);
    count();
    out.connections = MVRuntimeData::ConnectionCount();
    out.swallowed = MVRuntimeData::NumIntoTheMouth();
    if (auto data = SaveDataStream::LoadPlayerSaveData())
        if (const StageSaveData* record = data->stageSaveDataList().GetStageSaveData("S01"))
            out.score = record->score();
    EXPECT_TRUE(engine::Files::TryReadBytes(file, out.save));
    if (auto picture = harness.Capture()) out.picture = picture->GetPixels32();
    testing::EndStage(harness);
    return out;
}

TEST(DrawingOnDemand, TheStagePlaysTheSameWithAndWithoutPictures) {
    const Played drawn = Play(1);
    const Played undrawn = Play(0);
    EXPECT_GT(drawn.picturesMade, 1000);
    EXPECT_EQ(undrawn.picturesMade, 1) << "only the frame asked for";
    EXPECT_GT(drawn.score, 0);
    EXPECT_EQ(undrawn.score, drawn.score);
    EXPECT_EQ(undrawn.connections, drawn.connections);
    EXPECT_EQ(undrawn.swallowed, drawn.swallowed);
    EXPECT_FALSE(drawn.save.empty());
    EXPECT_EQ(undrawn.save, drawn.save);
    ASSERT_FALSE(drawn.picture.empty());
    ASSERT_EQ(undrawn.picture.size(), drawn.picture.size());
    size_t differ = 0;
    for (size_t i = 0; i < drawn.picture.size(); ++i)
        if (!(drawn.picture[i] == undrawn.picture[i])) ++differ;
    EXPECT_EQ(differ, 0u) << "pixels of the last frame";
}

}  // namespace
}  // namespace morvella
