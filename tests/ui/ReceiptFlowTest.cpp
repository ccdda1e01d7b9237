// The first stage from the start tap to the printed receipt, headless on the game's own
// content: the real printer in the stage HUD prints the run's receipt, clicks and rings, and
// the map button hides it and saves the records.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../stage/FirstStage.h"
#include "audio/BaseSEPlayer.h"
#include "core/localization/LocalizationProvider.h"
#include "core/save/SaveDataStream.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Objects.h"
#include "engine/scene/TypeRegistry.h"
#include "online/ReceiptDataController.h"
#include "stage/GameMain.h"
#include "support/Harness.h"
#include "support/ScreenClicks.h"
#include "ui/MainSceneUI.h"
#include "ui/printer/Printer.h"

namespace morvella::testing {

class FlowSoundLog : public BaseSEPlayer {
public:
    engine::AudioSource* PlayCommonSE(const std::string& key) override {
        played.push_back(key);
        return nullptr;
    }
    std::vector<std::string> played;
};
MV_REGISTER_COMPONENT(FlowSoundLog);

namespace {

/// One printed line: "[logo]", "" for a blank line, a text line's text, or a column's three
/// cells joined by " | ".
std::vector<std::string> Lines(const Printer& printer) {
    std::vector<std::string> lines;
    for (const PrintItem* item : printer.printedItemList()) {
        if (item->image()) {
            lines.push_back("[logo]");
        } else if (auto* column = dynamic_cast<const PrintColumn*>(item)) {
            lines.push_back(item->text()->text() + " | " + column->numText()->text() + " | " +
                            column->valueText()->text());
        } else {
            lines.push_back(item->text()->enabled() ? item->text()->text() : "");
        }
    }
    return lines;
}

int Count(const std::vector<std::string>& played, const std::string& key) {
    return static_cast<int>(std::count(played.begin(), played.end(), key));
}

TEST(ReceiptFlow, AStageFromTheTapToThePrintedReceiptAndBackToTheMap) {
    Harness harness(
        HarnessOptions{.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true, .drawEvery = 0});
    SelectFirstStage();
    // What the global scene would set up: the texts in English.
    LocalizationProvider::set_main(
        engine::Assets::Get<LocalizationProvider>("localization/LocalizationProvider"));
    ASSERT_NE(LocalizationProvider::main(), nullptr);
    LocalizationProvider::main()->set_language(LanguageCode::ENG);
    GameMain* main = LoadStage(harness);
    ASSERT_NE(main, nullptr);
    auto* sounds = engine::SceneObject::Create("Sounds")->AddComponent<FlowSoundLog>();
    auto* printer = dynamic_cast<Printer*>(MainSceneUI::instance()->printer());
    ASSERT_NE(printer, nullptr) << "the HUD holds the real printer";

    harness.Step(30);
    harness.Tap({270, 480});
    ASSERT_TRUE(harness.StepUntil([&] { return main->currentStateIs() == GameMain::StateIs::IntoTheMouth; },
                                  60 * 120));
    // The receipt's picture is taken as the mouth closes in.
    ReceiptDataController* receipt = ReceiptDataController::instance();
    ASSERT_NE(receipt, nullptr);
    auto photo = engine::Texture2D::TryDecode(receipt->ssData());
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->width(), 300);
    EXPECT_EQ(photo->height(), 534);
    engine::Button* map = printer->GetMapButton();
    ASSERT_NE(map, nullptr);
    // The receipt prints in two feeds; the buttons come in after the second.
    ASSERT_TRUE(harness.StepUntil(
        [&] { return map->sceneObject()->activeInHierarchy() && !printer->feeding(); }, 60 * 60));
    harness.Step(30);

    const std::vector<std::string> lines = Lines(*printer);
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines.front(), "[logo]");
    // The end of the receipt: the bonus gap, the total, the best before this run and, on a first
    // run, the new record.
    const std::size_t n = lines.size();
    EXPECT_EQ(lines[n - 1], "");
    EXPECT_EQ(lines[n - 2], printer->StyleText("New Record!", PrintOption::Highlight));
    EXPECT_NE(lines[n - 2], printer->StyleText("New Record!", PrintOption::Normal)) << "highlighted";
    EXPECT_EQ(lines[n - 3], "");
    EXPECT_EQ(lines[n - 4].rfind("Best Score |  | £", 0), 0u) << lines[n - 4];
    EXPECT_EQ(lines[n - 5], "");
    EXPECT_EQ(lines[n - 6].rfind("Total |  | £", 0), 0u) << lines[n - 6];
    EXPECT_EQ(lines[n - 7], "");
    int subtotals = 0;
    for (const std::string& line : lines) subtotals += line.rfind("Subtotal | ", 0) == 0;
    EXPECT_GE(subtotals, 1) << "at least one section";
    for (const std::string& line : lines) std::printf("  %s\n", line.c_str());

    EXPECT_GE(Count(sounds->played, "Key Stroke"), 2) << "the waits and the bonus click the keys";
    EXPECT_EQ(Count(sounds->played, "Register"), 2) << "the till rings as it shows and at the total";
    EXPECT_GT(printer->paper()->transform().localPosition().y, 500) << "the paper has fed out";
    // Kept after the test, to be looked at.
    const std::filesystem::path picture = std::filesystem::temp_directory_path() / "morvella-receipt.png";
    EXPECT_TRUE(harness.SavePicture(picture));
    std::printf("receipt picture: %s\n", picture.c_str());

    // The player clicks the map button: the printer goes, the records are saved.
    const engine::Vector2 at = CentreOf(*map);
    harness.MouseMove(at);
    harness.MouseButton(0, true, at);
    harness.Step(1);
    harness.MouseButton(0, false, at);
    harness.Step(60);
    auto* body = printer->transform().Find("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->sceneObject()->activeSelf()) << "hidden after the map button";
    auto saved = SaveDataStream::LoadPlayerSaveData();
    const StageSaveData* record = saved ? saved->stageSaveDataList().GetStageSaveData("S01") : nullptr;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->playCount(), 1);
    EXPECT_GT(record->score(), 0);
    EndStage(harness);
    LocalizationProvider::set_main(nullptr);
}

}  // namespace
}  // namespace morvella::testing
