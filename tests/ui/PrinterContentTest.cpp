// The game's own printers: every authored amount format shows the amount, a blank line keeps
// its height under the shipped line template, and a one-text column sits on one visual line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "support/Harness.h"
#include "ui/printer/Printer.h"

namespace morvella::testing {
namespace {

namespace fs = std::filesystem;

/// Every Printer component in an object tree, with where it is.
void CollectPrinters(const nlohmann::json& object, const std::string& where,
                     std::vector<std::pair<std::string, nlohmann::json>>& out) {
    // Calling value() on anything but an object throws, so a null or plain entry in a children
    // array is passed over here.
    if (!object.is_object()) return;
    for (const nlohmann::json& c : object.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "Printer") out.emplace_back(where + "/" + object.value("name", "?"), c);
    // The path grows by one name per level: in A.json, a printer on object C below root B is
    // reported as A.json/B/C.
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array()))
        CollectPrinters(child, where + "/" + object.value("name", "?"), out);
}

TEST(PrinterContent, EveryAuthoredAmountFormatPlacesTheAmount) {
    std::vector<std::pair<std::string, nlohmann::json>> printers;
    for (const char* folder : {"templates", "scenes"}) {
        for (const fs::directory_entry& e :
             fs::recursive_directory_iterator(fs::path(MORVELLA_GAME_ASSETS) / folder)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            // The last argument turns exceptions off, so a broken file gives a discarded value and
            // the assertion can name the file.
            const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
            ASSERT_FALSE(file.is_discarded()) << e.path();
            // A file with an "objects" array holds several roots, each walked on its own. Any
            // other file is taken as a single object tree.
            if (file.contains("objects"))
                for (const nlohmann::json& o : file["objects"])
                    CollectPrinters(o, e.path().filename().string(), printers);
            else
                CollectPrinters(file, e.path().filename().string(), printers);
        }
    }
    // Without a lower bound the loop below would pass on an empty list, for example after the
    // assets had moved.
    ASSERT_GE(printers.size(), 3u) << "the HUD's and the two printout forms' printers";
    for (const auto& [where, printer] : printers) {
        // A printer that doesn't store the field is judged by the default "{0}{1}", which passes.
        // A stored "{0}" alone would fail, since the amount goes in at {1}.
        const std::string format = printer.value("_columnValueTextFormat", "{0}{1}");
        EXPECT_NE(format.find("{1}"), std::string::npos) << where << ": " << format;
    }
}

class ShippedPrinterTest : public ::testing::Test {
protected:
    // The template is made under a canvas built by hand. If it can't be made, printer stays null,
    // which is why each test asserts on it first.
    ShippedPrinterTest() {
        engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* made = engine::Instantiate(
            engine::Assets::Get<engine::Template>("templates/ui/Printer"), &canvas->transform());
        printer = made ? made->GetComponent<Printer>() : nullptr;
        harness.Step(1);
        // Shown, so that the canvas lays its paper out each frame.
        if (printer) printer->Show();
        harness.Step(40);
    }
    // As a member it is built before the constructor's body runs, which needs its asset folder to
    // get the template.
    Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    Printer* printer = nullptr;
};

TEST_F(ShippedPrinterTest, ABlankLineKeepsItsHeightThroughLayoutFrames) {
    ASSERT_NE(printer, nullptr);
    printer->PrintText("Hello", PrintOption::Normal);
    printer->LineBreak();
    printer->PrintText("World", PrintOption::Normal);
    // Index 0 is "Hello", 1 the line break and 2 "World".
    const PrintItem* blank = printer->printedItemList().at(1);
    // A size fitter acts during layout, so the height is read after several frames and not
    // straight after printing.
    harness.Step(5);
    EXPECT_FLOAT_EQ(blank->rectTransform()->rect().height, 50) << "no fitter may shrink a blank line";
    EXPECT_GT(printer->printedItemList().at(0)->rectTransform()->rect().height, 30);
}

TEST_F(ShippedPrinterTest, AOneTextColumnIsOneVisualLine) {
    ASSERT_NE(printer, nullptr);
    // The label and the amount come out as two text lines that share one height on the paper, so
    // the test compares their tops instead of expecting a single line.
    printer->PrintText(printer->ColumnText("Sheep", 3, 120), PrintOption::Normal);
    engine::Text* text = printer->printedItemList().back()->text();
    harness.Step(1);
    const std::vector<engine::TextLineInfo>& lines = text->lines();
    ASSERT_EQ(lines.size(), 2u) << text->text();
    EXPECT_LT(lines[1].top - lines[0].top, 1.0f) << "the amount is drawn on the label's line, not below it";
}

}  // namespace
}  // namespace morvella::testing
