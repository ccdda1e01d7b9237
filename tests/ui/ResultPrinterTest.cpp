// The earlier receipt: each line grows the receipt by its template's feed amount in a short
// eased tween on game time; the line kinds fill their labels.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "support/Harness.h"
#include "ui/printer/ResultPrinter.h"

namespace morvella::testing {
namespace {

// Each test gets its own fixture, so it starts from a freshly loaded "ResultPrinter" scene with
// the receipt at its initial height. The tests print through `printer` and judge the result by
// `receipt`: its sizeDelta for the feed, its last child for the labels.
class ResultPrinterTest : public ::testing::Test {
protected:
    ResultPrinterTest() {
        harness.Load("ResultPrinter");
        harness.Step(1);
        printer = engine::FindFirstObjectOfType<ResultPrinter>();
        receipt = engine::FindObject("Canvas/Result/Receipt")->GetComponent<engine::RectTransform>();
    }
    // The time scale is set through a static function, so it goes back to 1 here however the test
    // ended.
    ~ResultPrinterTest() override { engine::Time::set_timeScale(1); }

    float Height() const { return receipt->sizeDelta().y; }
    /// The labels of the last printed line.
    std::vector<std::string> LastLabels() const {
        // Relies on a print appending its item as the receipt's last child. A line kind with fewer
        // than three labels gives null for the others, which are skipped, so a two-label line
        // yields two strings.
        engine::Transform& parent = receipt->transform();
        auto* item = parent.GetChild(parent.childCount() - 1)->sceneObject()->GetComponent<PrintTextItem>();
        std::vector<std::string> labels;
        for (int i = 0; i < 3; ++i)
            if (engine::Text* t = item->text(i)) labels.push_back(t->text());
        return labels;
    }

    Harness harness;
    ResultPrinter* printer = nullptr;
    engine::RectTransform* receipt = nullptr;
};

TEST_F(ResultPrinterTest, ALineFeedsItsAmountInAnEasedTweenOnGameTime) {
    EXPECT_FLOAT_EQ(Height(), 100) << "the receipt starts at its initial height";
    printer->PrintLine("Hello");
    harness.Step(3);  // 0.05 s of 0.25 s: the ease-in has barely begun
    EXPECT_GT(Height(), 100);
    // A linear tween would stand at exactly 100 + 40 * 0.2 = 108 by now, so staying below that
    // shows the ease-in.
    EXPECT_LT(Height(), 100 + 40 * 0.2f);
    // 18 frames in all, 0.3 s, are past the 0.25 s tween.
    harness.Step(15);
    EXPECT_FLOAT_EQ(Height(), 140);

    engine::Time::set_timeScale(0);
    printer->PrintSpace(999);
    harness.Step(30);
    EXPECT_FLOAT_EQ(Height(), 140) << "a paused game holds the receipt";
    engine::Time::set_timeScale(1);
    harness.Step(20);
    EXPECT_FLOAT_EQ(Height(), 190) << "a space feeds its template's amount, whatever the size";

    // A line printed while the receipt still feeds adds to the target, not to the value.
    printer->PrintBorder();
    // Two frames feed only part of the border's 20. Were the next line's 90 added to the current
    // height, the rest of the 20 would be lost and the receipt would end short of 300.
    harness.Step(2);
    printer->PrintBigText("Big");
    harness.Step(30);
    EXPECT_FLOAT_EQ(Height(), 190 + 20 + 90);
}

TEST_F(ResultPrinterTest, LineKindsFillTheirLabels) {
    printer->PrintItemTotalLabel("Sheep", 3, 120);
    // The money label comes before the count, although the call passes the count first.
    EXPECT_EQ(LastLabels(), (std::vector<std::string>{"Sheep", "$120", "x 3"}));
    printer->PrintLabelingNum("Best", "4,200");
    EXPECT_EQ(LastLabels(), (std::vector<std::string>{"Best", "4,200"}));

    struct Case {
        PrintAlignment alignment;
        engine::TextAnchor anchor;
    };
    // The cast value 7 matches none of the three named alignments and is expected to fall back to
    // the centre.
    for (const Case& c : {Case{PrintAlignment::Left, engine::TextAnchor::MiddleLeft},
                          Case{PrintAlignment::Right, engine::TextAnchor::MiddleRight},
                          Case{PrintAlignment::Center, engine::TextAnchor::MiddleCenter},
                          Case{static_cast<PrintAlignment>(7), engine::TextAnchor::MiddleCenter}}) {
        printer->PrintLine("line", c.alignment);
        engine::Transform& parent = receipt->transform();
        auto* item = parent.GetChild(parent.childCount() - 1)->sceneObject()->GetComponent<PrintTextItem>();
        EXPECT_EQ(item->text(0)->alignment(), c.anchor) << static_cast<int>(c.alignment);
    }
}

TEST_F(ResultPrinterTest, TheCoreHandsOutItsPartsAndTheOldLineShowsDollars) {
    BaseResultCore* core = BaseResultCore::Instance();
    ASSERT_NE(core, nullptr) << "the core records itself when it wakes";
    EXPECT_EQ(core->GetPrinter(), printer);
    EXPECT_EQ(core->GetCashier(), nullptr);
    core->GetAnimator()->ShowBonus(3);
    EXPECT_EQ(engine::FindObject("Canvas/Result/Bonus")->GetComponent<engine::Text>()->text(), "x3");

    auto* item = engine::FindFirstObjectOfType<ReceiptPrintedItem>();
    item->SetScore("Total", 42);
    EXPECT_EQ(engine::FindObject("Canvas/Result/Item/Score")->GetComponent<engine::Text>()->text(), "$42");
    EXPECT_FLOAT_EQ(item->feedAmount(), 50);
}

}  // namespace
}  // namespace morvella::testing
