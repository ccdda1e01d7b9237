// The receipt printer: lines grow the paper at once, the feed scrolls it out on real time,
// waits click on game time, and one feed runs at a time.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio/BaseSEPlayer.h"
#include "core/containers/ReorderableObjectList.h"
#include "core/save/LocalSaveData.h"
#include "core/settings/MVGameSettings.h"
#include "core/stats/StatSettingsList.h"
#include "engine/core/Time.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "startup/SelectiveSceneLoader.h"
#include "support/Harness.h"
#include "ui/CreditSceneManager.h"
#include "ui/forms/CreditsForm.h"
#include "ui/forms/StatisticsForm.h"
#include "ui/printer/Printer.h"

namespace morvella::testing {

// Tests a Printer loaded from a test scene, then the credits form, the statistics form and the
// credit scene that share that scene. Printing adds an item, grows the paper at once and queues a
// feed step; Feed, run as a routine on a separate component, later works through the queue and
// moves the paper. Tests therefore look both at the state right after a call and at the state some
// frames on. Sounds go to a player that just records their keys. The time scale and the main game
// settings are global, so the fixtures that change them put them back when they are destroyed.
class PrinterCaller : public engine::Component {};
// The fixture finds this component in the loaded scene and doesn't add it, so the type has to be
// registered before the load.
MV_REGISTER_COMPONENT(PrinterCaller);

// Stands in for the sound player: it keeps the keys in call order, repeats included, and answers
// null, so nothing is heard and the code under test gets no audio source to work with.
class PrinterSoundLog : public BaseSEPlayer {
public:
    engine::AudioSource* PlayCommonSE(const std::string& key) override {
        played.push_back(key);
        return nullptr;
    }
    std::vector<std::string> played;
};
MV_REGISTER_COMPONENT(PrinterSoundLog);

namespace {

class PrinterTest : public ::testing::Test {
protected:
    PrinterTest() {
        harness.Load("Printer");
        // One frame passes before the lookups, so the scene's components have had a chance to
        // start.
        harness.Step(1);
        printer = engine::FindFirstObjectOfType<Printer>();
        caller = engine::FindFirstObjectOfType<PrinterCaller>();
        sounds = engine::FindFirstObjectOfType<PrinterSoundLog>();
    }
    // Tests here set the time scale to 0 or 0.5. Left like that, it would slow or stop game time
    // in the next test.
    ~PrinterTest() override { engine::Time::set_timeScale(1); }

    // Feeding raises this value, while printing changes PaperHeight, so the two show which of them
    // has happened.
    float PaperY() const { return printer->paper()->transform().localPosition().y; }
    float PaperHeight() const { return printer->paper()->sizeDelta().y; }
    /// Runs frames until the feed has ended; answers the real seconds it took.
    double RunFeed(int maxFrames = 2000) {
        engine::RoutineHandle feed = caller->StartRoutine(printer->Feed());
        const double start = engine::Time::realtimeSinceStartup();
        // A feed that doesn't end fails the test after maxFrames instead of hanging it.
        EXPECT_TRUE(harness.StepUntil([&] { return !feed.IsRunning(); }, maxFrames));
        return engine::Time::realtimeSinceStartup() - start;
    }
    std::string TextOf(const PrintItem* item) const { return item->text()->text(); }

    Harness harness;
    Printer* printer = nullptr;
    PrinterCaller* caller = nullptr;
    PrinterSoundLog* sounds = nullptr;
};

TEST_F(PrinterTest, PrintRunsScrollAsOneOnRealTimeAndEndExactly) {
    // With game time stopped, the feed can advance on real time alone.
    engine::Time::set_timeScale(0);
    for (int i = 0; i < 10; ++i) printer->PrintColumn(LocalizationKey{}, i, i);
    // The paper starts at 20 and each of the ten columns adds 50.
    EXPECT_FLOAT_EQ(PaperHeight(), 20 + 500);
    const float startY = PaperY();
    const int startFrame = engine::Time::frameCount();
    const double seconds = RunFeed();
    // 500 units in 5 seconds is 100 units a second, or 300 frames at 60 a second. The margin of
    // 2.5 frames is for the whole run: ten lines fed one by one, each rounded up to a full frame,
    // could overrun it.
    EXPECT_NEAR(seconds, 5.0, 2.5 / 60);
    EXPECT_NEAR(engine::Time::frameCount() - startFrame, 5 * 60, 3);
    // The last frame must not overshoot, so the paper stops at the summed height of the lines.
    EXPECT_FLOAT_EQ(PaperY(), startY + 500);
    EXPECT_TRUE(printer->feedBehaviourList().empty());
}

TEST_F(PrinterTest, EmptyQueueAndZeroHeightRun) {
    const float startY = PaperY();
    const int startFrame = engine::Time::frameCount();
    // An empty queue gives the frame count that the zero-height run is compared with below.
    RunFeed();
    EXPECT_FLOAT_EQ(PaperY(), startY);
    const int emptyFrames = engine::Time::frameCount() - startFrame;

    printer->LineBreak();
    // The line was 50 high when it was queued and is flattened only now. That the paper stays put
    // shows that the feed reads the height when it runs.
    printer->printedItemList().back()->rectTransform()->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical,
                                                                                  0);
    const int runStart = engine::Time::frameCount();
    RunFeed();
    EXPECT_FLOAT_EQ(PaperY(), startY);
    EXPECT_GT(engine::Time::frameCount() - runStart, emptyFrames) << "a zero-height run takes a frame";
}

TEST_F(PrinterTest, WaitsOnGameTimeAnimationWaitsOnRealTime) {
    struct Case {
        const char* name;
        bool animation;
        float timeScale;
        // The real seconds the feed should take, not the length handed to the printer.
        double seconds;
    };
    // At half speed a wait of 2.0 * 0.5 = 1 game second lasts 2 real seconds, while the animation
    // of length 1 still takes 1. The wait of 0 ends almost at once but must click all the same.
    for (const Case& c :
         {Case{"wait at half speed", false, 0.5f, 2.0}, Case{"animation at half speed", true, 0.5f, 1.0},
          Case{"wait of 0", false, 1.0f, 0.0}}) {
        SCOPED_TRACE(c.name);
        // The rows share one printer and one sound log, so the clicks of earlier rows are dropped
        // first.
        sounds->played.clear();
        engine::Time::set_timeScale(c.timeScale);
        if (c.animation)
            printer->AddAnimationBehaviour("Bonus", 1);
        else
            printer->AddWaitBehaviour(c.seconds * c.timeScale);
        const double seconds = RunFeed();
        EXPECT_NEAR(seconds, c.seconds, 3.0 / 60);
        EXPECT_EQ(sounds->played,
                  c.animation ? std::vector<std::string>{} : std::vector<std::string>{"Key Stroke"});
    }
}

TEST_F(PrinterTest, LinesAddTheirHeightAtOnce) {
    float before = PaperHeight();
    printer->PrintText("one line", PrintOption::Normal);
    // Serves as the measure for the three-line text below, so the test doesn't depend on the
    // font's exact size.
    const float oneLine = printer->printedItemList().back()->rectTransform()->rect().height;
    EXPECT_GT(oneLine, 10) << "the text was laid out when it was filled";
    EXPECT_FLOAT_EQ(PaperHeight(), before + oneLine);

    before = PaperHeight();
    printer->PrintText("first\nsecond\nthird", PrintOption::Normal);
    // Compared with two lines and not three, which leaves room for line spacing that isn't an
    // exact multiple.
    EXPECT_GT(PaperHeight() - before, 2 * oneLine);

    before = PaperHeight();
    printer->LineBreak();
    EXPECT_FLOAT_EQ(PaperHeight(), before + 50);
    PrintItem* blank = printer->printedItemList().back();
    // A blank line keeps its text component but turns it off. Its height is the fixed 50, not one
    // measured from text.
    EXPECT_FALSE(blank->text()->enabled());
    EXPECT_FLOAT_EQ(blank->rectTransform()->rect().height, 50);
    // One step per print call: the line feeds inside the second text add height but no steps.
    EXPECT_EQ(printer->feedBehaviourList().size(), 3u);
}

TEST_F(PrinterTest, StylesAndColumnCells) {
    printer->PrintText("plain", PrintOption::Normal);
    EXPECT_EQ(TextOf(printer->printedItemList().back()), "<align=center>plain");
    // A value outside the known styles prints the text bare, without even the centring tag.
    printer->PrintText("odd", static_cast<PrintOption>(7));
    EXPECT_EQ(TextOf(printer->printedItemList().back()), "odd");
    printer->PrintBorder();
    EXPECT_EQ(TextOf(printer->printedItemList().back()),
              "<b><size=130%><font=\"BebasNeue Regular SDF\"><align=center>----------</font></size></b>");

    struct Case {
        int num;
        const char* count;
    };
    // A count of 3 prints as "x 3", while 0 and -1 leave the count cell empty. The amount of 120
    // is printed in each case.
    for (const Case& c : {Case{3, "<b><size=130%><font=\"BebasNeue Regular SDF\">x 3</font></size></b>"},
                          Case{0, ""}, Case{-1, ""}}) {
        SCOPED_TRACE(c.num);
        printer->PrintColumn(LocalizationKey{}, c.num, 120);
        // The list holds PrintItem pointers, so the cast also checks that PrintColumn added a
        // column and not a plain line.
        auto* column = dynamic_cast<PrintColumn*>(printer->printedItemList().back());
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->numText()->text(), c.count);
        EXPECT_EQ(column->text()->text(), "???");
        EXPECT_EQ(column->valueText()->text(),
                  "???"
                  "<b><size=130%><font=\"BebasNeue Regular SDF\">120</font></size></b>");
    }
}

TEST_F(PrinterTest, DisplayNumberAndScrollFollowTheQueue) {
    printer->AddDisplayNumBehaviour(42);
    printer->SetScrollActive(false);
    auto* scroll = engine::FindObject("Canvas/Printer/Scroll")->GetComponent<engine::ScrollRect>();
    EXPECT_FALSE(scroll->enabled());
    auto* display = engine::FindObject("Canvas/Printer/Display")->GetComponent<engine::Text>();
    // The number waits in the queue until the feed reaches it, whereas SetScrollActive above took
    // effect at once.
    EXPECT_EQ(display->text(), "");
    RunFeed();
    EXPECT_EQ(display->text(), "42");
}

TEST_F(PrinterTest, SetInitialLengthAndEraseResetThePaper) {
    const engine::Vector3 start = printer->paper()->transform().localPosition();
    const float startHeight = PaperHeight();
    for (int i = 0; i < 3; ++i) printer->LineBreak();
    RunFeed();
    // Pushes z away from 0 so that the reset has something to undo on that axis as well as on y.
    printer->paper()->transform().set_localPosition({start.x, PaperY(), 5});
    // Resets the paper alone: the three lines stay in the list, as the front() call below relies
    // on.
    printer->SetInitialLength();
    const engine::Vector3 back = printer->paper()->transform().localPosition();
    EXPECT_FLOAT_EQ(back.x, start.x);
    EXPECT_FLOAT_EQ(back.y, start.y);
    EXPECT_FLOAT_EQ(back.z, 0);
    EXPECT_FLOAT_EQ(PaperHeight(), startHeight);

    // The earlier feed emptied the queue, so a new step is added to let the erase show that it
    // clears the queue too.
    printer->AddWaitBehaviour(1);
    engine::SceneObject* line = printer->printedItemList().front()->sceneObject();
    printer->EraseAllItems();
    EXPECT_TRUE(printer->printedItemList().empty());
    EXPECT_TRUE(printer->feedBehaviourList().empty());
    // The lists are cleared at once, but the objects live on until the frame ends, so a search in
    // the same frame still finds the three.
    EXPECT_EQ(engine::FindObjectsOfType<PrintItem>().size(), 3u) << "destroyed at the end of the frame";
    harness.Step(1);
    EXPECT_TRUE(engine::FindObjectsOfType<PrintItem>().empty());
    (void)line;
}

TEST_F(PrinterTest, ASecondFeedIsRefusedAndAStoppedOneNoLongerRuns) {
    for (int i = 0; i < 4; ++i) printer->LineBreak();
    engine::RoutineHandle first = caller->StartRoutine(printer->Feed());
    // Four lines of 50 take about 120 frames to feed, so after ten the first feed is still well
    // under way.
    harness.Step(10);
    const float midY = PaperY();
    engine::RoutineHandle second = caller->StartRoutine(printer->Feed());
    harness.Step(1);
    EXPECT_FALSE(second.IsRunning());
    EXPECT_TRUE(harness.log().Contains("a feed is already running"));
    EXPECT_GT(PaperY(), midY) << "the first feed goes on";
    // The steps of a run stay queued until the run is over, so neither the refused feed nor the
    // first one has removed any yet.
    EXPECT_EQ(printer->feedBehaviourList().size(), 4u);

    caller->StopRoutine(first);
    // No frame has passed since the stop, so the flag has to be cleared as part of stopping the
    // routine. If it stayed set, later feeds would be refused.
    EXPECT_FALSE(printer->feeding());
    const float stoppedY = PaperY();
    harness.Step(5);
    EXPECT_FLOAT_EQ(PaperY(), stoppedY);
    EXPECT_EQ(printer->feedBehaviourList().size(), 4u) << "a stopped feed keeps its queue";
}

TEST_F(PrinterTest, AnimationEventsPlayTheirSoundsWhenCalledByName) {
    // As the animator calls them: by name, with the whole event as the argument.
    const nlohmann::json event = {{"time", 0.5}, {"functionName", "x"}, {"stringParameter", ""}};
    // The methods are found by these strings at run time, so renaming one would compile and break
    // just here. The event's own functionName is "x" and plays no part in the lookup.
    for (const char* handler : {"HandleShowCashierEvent", "HandleCalculateTotalEvent", "OnKeyStrokeSound"})
        EXPECT_TRUE(engine::TypeRegistry::InvokeMethod(*printer, handler, event)) << handler;
    EXPECT_EQ(sounds->played, (std::vector<std::string>{"Register", "Register", "Key Stroke"}));
}

}  // namespace
}  // namespace morvella::testing

namespace morvella::testing {
namespace {

/// The printed texts, blank lines as "", the logo as "[logo]".
std::vector<std::string> PrintedLines(const Printer& printer) {
    std::vector<std::string> lines;
    for (const PrintItem* item : printer.printedItemList()) {
        // The picture is checked first, so a logo item is never asked for its text.
        if (item->image())
            lines.push_back("[logo]");
        else if (!item->text()->enabled())
            lines.push_back("");
        else
            lines.push_back(item->text()->text());
    }
    return lines;
}

class PrintoutFormsTest : public PrinterTest {
protected:
    // The main settings are global and UseStatSettings replaces them, so they are cleared before
    // another test can see them.
    ~PrintoutFormsTest() override { MVGameSettings::set_main(nullptr); }

    template <class Form>
    Form* FormOf(const char* name) {
        return engine::FindObject(name)->GetComponent<Form>();
    }
    /// Settings of three statistics: one enabled, one disabled and none for the third.
    void UseStatSettings() {
        auto list = std::make_shared<StatSettingsList>();
        // Each setting is stored as an asset under a path built from its number, and the list
        // refers to it by that path, so the asset is put in place before the list is used.
        auto add = [&list](StatType type, bool enabled) {
            auto settings = std::make_shared<StatSettings>();
            settings->statType = type;
            settings->enabled = enabled;
            const std::string path = "test/printer/Stat" + std::to_string(static_cast<int>(type));
            engine::Assets::Put(path, settings);
            ReorderableObjectList::Item item;
            item.value = engine::AssetRef(path);
            list->list().items.push_back(item);
        };
        add(StatType::HoopsCleared, true);
        add(StatType::PeopleDevoured, false);
        engine::Assets::Put("test/printer/Stats", list);
        auto game = std::make_shared<MVGameSettings>();
        engine::ReadContext context("test");
        // Fills the field by its stored name, the way a settings file would. The list it names
        // must already have been put among the assets.
        engine::ReadFields(nlohmann::json{{"_statSettingsList", "test/printer/Stats"}}, *game, context);
        MVGameSettings::set_main(game);
    }
};

TEST_F(PrintoutFormsTest, CreditsSplitAtLineFeedsOnly) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    // Splitting keeps empty pieces: "A\n\nB\n" gives four, the last one empty because the text
    // ends in a line feed. A carriage return is no separator and stays at the end of its piece.
    for (const Case& c : {Case{"A\n\nB\n", {"A", "", "B", ""}}, Case{"one line", {"one line"}},
                          Case{"A\r\nB", {"A\r", "B"}}}) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> pieces;
        for (const PrintJobUnit& unit : CreditsForm::SplitLines(c.text)) pieces.push_back(unit.text);
        EXPECT_EQ(pieces, c.pieces);
    }
}

TEST_F(PrintoutFormsTest, CreditsPrintInOneFeedAndScrollAfterwards) {
    auto* form = FormOf<CreditsForm>("Credits");
    auto* scroll = engine::FindObject("Canvas/Printer/Scroll")->GetComponent<engine::ScrollRect>();
    engine::RoutineHandle show = caller->StartRoutine(form->Show());
    harness.Step(3);
    // After three frames the paper has barely moved, yet the lines are all there: the form prints
    // everything first and feeds it as one run.
    EXPECT_EQ(PrintedLines(*printer),
              (std::vector<std::string>{"[logo]", "", "<align=center>A", "", "<align=center>B", ""}));
    EXPECT_FALSE(scroll->enabled());
    ASSERT_TRUE(harness.StepUntil([&] { return printer->feedBehaviourList().empty(); }, 2000));
    // The queue empties inside the feed, so the form gets two more frames to notice the end and
    // turn scrolling on.
    harness.Step(2);
    EXPECT_TRUE(scroll->enabled());
    form->Close();
    EXPECT_TRUE(harness.StepUntil([&] { return !show.IsRunning(); }));
}

TEST_F(PrintoutFormsTest, StatisticsPrintEnabledCountersInStoredOrder) {
    UseStatSettings();
    std::shared_ptr<PlayerSaveData> save = LocalSaveData::GetPlayerSaveData();
    // A reference into the save that the form reads, so the changes made further down count for
    // the next Show.
    auto& counters = save->playingStat().statDataList();
    counters = LocalStatDataList{};
    auto* form = FormOf<StatisticsForm>("Statistics");

    engine::RoutineHandle show = caller->StartRoutine(form->Show());
    harness.Step(3);
    EXPECT_EQ(PrintedLines(*printer), (std::vector<std::string>{"[logo]", ""})) << "no counters";
    form->Close();
    ASSERT_TRUE(harness.StepUntil([&] { return !show.IsRunning(); }, 2000));

    // The counters are added with the printable one last, so the form has to pass over both others
    // and can't simply take the first.
    counters.AddStatType(StatType::WigsFlipped, 9);     // no settings
    counters.AddStatType(StatType::PeopleDevoured, 4);  // disabled
    counters.AddStatType(StatType::HoopsCleared, 12);
    show = caller->StartRoutine(form->Show());
    harness.Step(3);
    const std::string border =
        "<b><size=130%><font=\"BebasNeue Regular SDF\"><align=center>----------</font></size></b>";
    // An enabled counter prints as its name, the border and its value, with a blank line at the
    // end.
    EXPECT_EQ(PrintedLines(*printer),
              (std::vector<std::string>{"[logo]", "", "<align=center>???", border, "<align=center>12", ""}));
    EXPECT_EQ(StatisticsForm::StatisticTexts(*save, *MVGameSettings::main()->statSettingsList()),
              (std::vector<std::pair<std::string, std::string>>{{"???", "12"}}));

    // Closing mid-feed stops the paper; showing again starts from an empty paper.
    const float startY = PaperY();
    harness.Step(20);
    form->Close();
    ASSERT_TRUE(harness.StepUntil([&] { return !show.IsRunning(); }, 2000));
    const float stoppedY = PaperY();
    EXPECT_GT(stoppedY, startY);
    EXPECT_FALSE(printer->feeding());
    harness.Step(10);
    EXPECT_FLOAT_EQ(PaperY(), stoppedY);
    counters = LocalStatDataList{};
    show = caller->StartRoutine(form->Show());
    harness.Step(1);
    // Just the logo and a blank line remain. If the second Show had kept the old paper, the six
    // lines printed before would be counted too.
    EXPECT_EQ(PrintedLines(*printer).size(), 2u);
    form->Close();
    ASSERT_TRUE(harness.StepUntil([&] { return !show.IsRunning(); }, 2000));
}

}  // namespace
}  // namespace morvella::testing

namespace morvella::testing {
namespace {

class CreditSceneTest : public PrinterTest {
protected:
    // The two frames let the scene react to the press before a test looks at the question or the
    // log.
    void Tap() {
        engine::FindObject("CreditScene/Tap")->GetComponent<engine::Button>()->onClick().Invoke();
        harness.Step(2);
    }
    // Takes the button's object name, such as "Yes" or "No", and steps ten frames so that the
    // question can close.
    void Answer(const char* button) {
        engine::FindObject(std::string("CreditScene/Leave/Root/") + button)
            ->GetComponent<engine::Button>()
            ->onClick()
            .Invoke();
        harness.Step(10);
    }
    /// The held loader refuses each change with a line that names it.
    int TitleRequests() { return harness.log().Count("The change to Title is refused"); }

    // The argument includes inactive objects, since the question is hidden when the test starts.
    // The base constructor has loaded the scene by the time this runs.
    ConditionForm* question = engine::FindFirstObjectOfType<ConditionForm>(true);
    // Held for the whole test, so asking for Title leaves a log line to count and the scene under
    // test stays loaded.
    SelectiveSceneLoader::Hold hold{SelectiveSceneLoader::instance()};
};

TEST_F(CreditSceneTest, ATapBeforeTheEndAsksOnceAndYesLeaves) {
    Tap();
    EXPECT_TRUE(question->isInProgress());
    Tap();
    EXPECT_EQ(question->showCount(), 1) << "a tap while the question shows does not open it again";
    Answer("No");
    EXPECT_FALSE(question->isInProgress());
    EXPECT_EQ(TitleRequests(), 0) << "No goes back to the credits";

    // After a No the next tap must ask afresh, so the show count goes from 1 to 2.
    Tap();
    EXPECT_EQ(question->showCount(), 2);
    Answer("Yes");
    EXPECT_EQ(TitleRequests(), 1);
}

TEST_F(CreditSceneTest, ATapAfterTheEndLeavesWithoutAsking) {
    // Switching this object on is what makes directionFinished() true, which spares the test from
    // playing the credits through.
    engine::FindObject("CreditScene")->transform().Find("End")->sceneObject()->SetActive(true);
    EXPECT_TRUE(engine::FindFirstObjectOfType<CreditSceneManager>()->directionFinished());
    Tap();
    // The tap skips the question here and asks for Title directly, once.
    EXPECT_EQ(question->showCount(), 0);
    EXPECT_EQ(TitleRequests(), 1);
}

}  // namespace
}  // namespace morvella::testing
