// The small UI components: toggles, the language selector, the pointing hand, the fade overlay,
// floating texts, the camera transition, the tutorial holder and the text-area fitter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/runtime/MVRuntimeData.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"
#include "ui/AnimationMenu.h"
#include "ui/FlowTextUI.h"
#include "ui/HandArrowController.h"
#include "ui/LanguageSelector.h"
#include "ui/LoadingIndicator.h"
#include "ui/MVTransition.h"
#include "ui/MVTransitionCamera.h"
#include "ui/TMPTextAreaSizeFitter.h"
#include "ui/ToggleButton.h"
#include "ui/TutorialUIManager.h"

namespace morvella::testing {

class FormCaller;

namespace {

const std::string kFormsAssets = MORVELLA_TEST_ASSETS "/forms";

// Each test loads the Widgets scene afresh and steps once so that its components are up. Routines
// and subscriptions hang on caller, a component on an object apart from the widgets under test.
class WidgetsTest : public ::testing::Test {
protected:
    WidgetsTest() : harness({.assetFolder = kFormsAssets}) {
        harness.Load("Widgets");
        harness.Step(1);
        caller = engine::FindObject("Caller")->GetComponents<engine::Component>().front();
    }
    // The time scale is global and TheHandWaitsOnGameTime halves it; the reset keeps that from the
    // tests that follow.
    ~WidgetsTest() override { engine::Time::set_timeScale(1); }

    /// The first T on an object of that name, active or not.
    template <class T>
    T* Get(const char* name) {
        // Inactive objects are included because some widgets, such as the hand, are already
        // switched off when a test looks for them.
        for (T* found : engine::FindObjectsOfType<T>(true))
            if (found->sceneObject()->name() == name) return found;
        return nullptr;
    }
    static std::string LabelOf(const char* name) {
        return engine::FindObject(name)
            ->transform()
            .Find("Label")
            ->sceneObject()
            ->GetComponent<engine::Text>()
            ->text();
    }

    Harness harness;
    engine::Component* caller = nullptr;
};

TEST_F(WidgetsTest, AToggleClickAlwaysPublishesAndSetStateNever) {
    struct Case {
        const char* name;
        bool labelFollowsClick;
    };
    for (const Case& c : {Case{"Toggle", true}, Case{"ToggleByHand", false}}) {
        SCOPED_TRACE(c.name);
        ToggleButton* toggle = Get<ToggleButton>(c.name);
        std::vector<bool> published;
        toggle->GetClickObservable()
            .Subscribe([&published](const bool& s) { published.push_back(s); })
            .AddTo(caller);
        // This gives both toggles the same start, on, so the click below must publish false.
        // SetState itself updates the label but publishes nothing.
        toggle->SetState(true);
        EXPECT_EQ(LabelOf(c.name), "On");
        EXPECT_TRUE(published.empty());
        Get<engine::Button>(c.name)->onClick().Invoke();
        EXPECT_EQ(published, std::vector<bool>{false});
        // The click publishes the new state in both cases, but ToggleByHand keeps showing On until
        // ApplyIndicatorWithState brings the label up to date.
        EXPECT_EQ(LabelOf(c.name), c.labelFollowsClick ? "Off" : "On");
        toggle->ApplyIndicatorWithState();
        EXPECT_EQ(LabelOf(c.name), "Off");
    }
}

TEST_F(WidgetsTest, TheLanguageSelectorWrapsAtBothEndsAndIgnoresMovesWithoutLanguages) {
    LanguageSelector* selector = Get<LanguageSelector>("Languages");
    std::vector<LanguageCode> published;
    selector->GetChangeObservable()
        .Subscribe([&published](const LanguageCode& l) { published.push_back(l); })
        .AddTo(caller);
    // The list holds ENG at 0, JPN at 1 and FRA at 2, so one move left from 0 wraps to 2.
    selector->MoveLeft();
    EXPECT_EQ(selector->currentIndex(), 2) << "left from the first goes to the last";
    selector->MoveRight();
    EXPECT_EQ(selector->currentIndex(), 0) << "right from the last goes to the first";
    selector->SetCurrentLanguage(LanguageCode::JPN);
    EXPECT_EQ(selector->currentIndex(), 1);
    selector->SetCurrentLanguage(LanguageCode::KOR);
    EXPECT_EQ(selector->currentIndex(), 0) << "not listed: the first";
    // Only the two moves publish; the two SetCurrentLanguage calls do not, even though they change
    // the index.
    EXPECT_EQ(published, (std::vector<LanguageCode>{LanguageCode::FRA, LanguageCode::ENG}));

    LanguageSelector* empty = Get<LanguageSelector>("NoLanguages");
    empty->MoveLeft();
    empty->MoveRight();
    EXPECT_EQ(empty->currentIndex(), 0);
    // Two moves on the empty list leave one message: the complaint is made once, not for each
    // move.
    EXPECT_EQ(harness.log().Count("lists no languages"), 1);
}

TEST_F(WidgetsTest, TheHandShowsTwoSecondsAfterArmingUnlessCancelled) {
    HandArrowController* hand = Get<HandArrowController>("Hand");
    EXPECT_FALSE(hand->sceneObject()->activeSelf()) << "off when it wakes";

    hand->ShowWithDelay();
    // A second is 60 steps, so the cancel comes half way through the wait, and the 120 steps after
    // it run past the moment the hand would have shown.
    harness.Step(60);
    hand->CancelDisplay();
    harness.Step(120);
    EXPECT_FALSE(hand->isShown()) << "cancelled within 2 s: never shown";
    EXPECT_FALSE(hand->sceneObject()->activeSelf());

    hand->ShowWithDelay();
    // 118 steps are about 1.97 s and 122 about 2.03 s, so the two checks sit just before and just
    // after the end of the delay.
    harness.Step(118);
    EXPECT_FALSE(hand->isShown());
    harness.Step(4);
    EXPECT_TRUE(hand->isShown()) << "after 2 s of game time";
    hand->ShowWithDelay();
    EXPECT_TRUE(hand->isShown()) << "arming a shown hand does nothing";

    // The hide runs on the caller because it ends by switching the hand's own object off. 28 steps
    // are 0.47 s, just short of its 0.5 s.
    engine::RoutineHandle hiding = caller->StartRoutine(hand->Hide());
    harness.Step(28);
    EXPECT_TRUE(hand->isShown()) << "the hide takes 0.5 s";
    harness.StepUntil([&hiding] { return !hiding.IsRunning(); }, 10);
    EXPECT_FALSE(hand->isShown());
    EXPECT_FALSE(hand->sceneObject()->activeSelf());

    hand->ShowWithDelay();
    // The hand's object is off during this wait, so the delay must not depend on that object being
    // active.
    harness.Step(122);
    EXPECT_TRUE(hand->isShown()) << "re-armed after the hide";
}

TEST_F(WidgetsTest, TheHandWaitsOnGameTime) {
    HandArrowController* hand = Get<HandArrowController>("Hand");
    engine::Time::set_timeScale(0.5f);
    hand->ShowWithDelay();
    // At half scale 200 steps are about 1.67 s of game time; 50 more make about 2.08 s and pass
    // the 2 s delay.
    harness.Step(200);
    EXPECT_FALSE(hand->isShown());
    harness.Step(50);
    EXPECT_TRUE(hand->isShown());
}

TEST_F(WidgetsTest, FadesOfNoTimeEndAtOnceAndFadeOutInRunsInOrder) {
    MVTransition* overlay = Get<MVTransition>("Overlay");
    engine::CanvasGroup* group = overlay->transitionGroup();
    // No step is taken between start and check, so a fade of 0 s has to set its final alpha inside
    // StartRoutine: 1 for out, which covers the view, and 0 for in, which clears it.
    caller->StartRoutine(overlay->FadeOut(0));
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    caller->StartRoutine(overlay->FadeIn(0));
    EXPECT_FLOAT_EQ(group->alpha(), 0);

    std::vector<std::string> order;
    // Each callback records the alpha it sees, so one comparison checks both order and moment:
    // action while fully covered, finish once fully clear.
    auto action = [&order, group] { order.push_back("action at " + std::to_string(group->alpha())); };
    auto finish = [&order, group] { order.push_back("finish at " + std::to_string(group->alpha())); };
    engine::RoutineHandle both = caller->StartRoutine(overlay->FadeOutIn(1, 0.5f, action, finish));
    harness.Step(30);
    EXPECT_NEAR(group->alpha(), 0.5f, 0.05f) << "half way out";
    harness.StepUntil([&both] { return !both.IsRunning(); }, 200);
    EXPECT_EQ(order, (std::vector<std::string>{"action at 1.000000", "finish at 0.000000"}));
}

TEST_F(WidgetsTest, AFloatingTextRisesFadesAndFreesItself) {
    FlowTextUI* flow = Get<FlowTextUI>("FlowText");
    engine::Text* label = flow->transform().Find("Text")->sceneObject()->GetComponent<engine::Text>();
    flow->ShowInScreenPosition("+100", {200, 300});
    EXPECT_EQ(label->text(), "+100");
    // The text takes 2 s to rise 100 and fade out, so 60 steps bring it to 350 with alpha 0.5, and
    // 62 more take it past the end.
    harness.Step(60);
    EXPECT_NEAR(flow->transform().position().y, 300 + 50, 2) << "half the distance at half the time";
    EXPECT_NEAR(label->color().a, 0.5f, 0.03f);
    harness.Step(62);
    EXPECT_FALSE(flow->sceneObject()->activeSelf());
    EXPECT_TRUE(flow->IsAvailable()) << "free in its pool again";

    flow->ActivatePoolable();
    engine::Camera* camera = engine::Camera::main();
    flow->ShowInsideCamera("far", {1000, -1000, 0});
    // The world point lies beyond the right and bottom edges, so it is held to 0.9 and 0.1 of the
    // view, and basePosition is that point on the screen.
    const engine::Vector3 corner = camera->ViewportToScreenPoint({0.9f, 0.1f, 0});
    EXPECT_FLOAT_EQ(flow->basePosition().x, corner.x);
    EXPECT_FLOAT_EQ(flow->basePosition().y, corner.y);
}

TEST_F(WidgetsTest, TheTransitionCameraHoldsTheGameAndArrivesAfterTwoSeconds) {
    EXPECT_FALSE(MVRuntimeData::CanStartGame());
    MVTransitionCamera* move = Get<MVTransitionCamera>("CameraMove");
    engine::Camera* camera = engine::Camera::main();
    move->Transition();
    harness.Step(62);
    EXPECT_TRUE(move->halfInterpolated());
    // 62 steps are two past half way, so the tolerance leaves room for the extra travel, about 34
    // at an even speed.
    EXPECT_NEAR(camera->transform().position().y, 2015.0f / 2, 60);
    harness.Step(60);
    EXPECT_FALSE(move->isRunning());
    EXPECT_NEAR(camera->transform().position().y, 2015, 0.01);
    EXPECT_NEAR(camera->orthographicSize(), 5, 0.001);
}

TEST_F(WidgetsTest, TheTutorialHolderEndsAtOnceOutOfRangeOrWhileShowing) {
    TutorialUIManager* tutorials = Get<TutorialUIManager>("Tutorials");
    // Boost has no form in this scene, so the routine ends inside StartRoutine and a caller
    // awaiting it goes straight on.
    engine::RoutineHandle none = caller->StartRoutine(tutorials->ShowTutorialForm(TutorialKind::Boost));
    EXPECT_FALSE(none.IsRunning()) << "no form for that kind";
    engine::RoutineHandle move = caller->StartRoutine(tutorials->ShowTutorialForm(TutorialKind::Move));
    EXPECT_TRUE(tutorials->running().IsRunning());
    engine::RoutineHandle again = caller->StartRoutine(tutorials->ShowTutorialForm(TutorialKind::Move));
    EXPECT_FALSE(again.IsRunning()) << "already showing";
    harness.Step(40);
    engine::FindObject("Tutorials/Move/Root/Close")->GetComponent<engine::Button>()->onClick().Invoke();
    // After the close click both the routine that asked for the form and the holder's own handle
    // must end.
    harness.StepUntil([&move] { return !move.IsRunning(); }, 100);
    EXPECT_FALSE(tutorials->running().IsRunning());
}

TEST_F(WidgetsTest, TheFitterSizesTheAreaToTheLabelPlusPadding) {
    auto* area = engine::FindObject("Fitter")->GetComponent<engine::RectTransform>();
    // The start size matches neither fitted side, so an axis that a fit leaves alone still reads
    // 10.
    area->set_sizeDelta({10, 10});
    Get<TMPTextAreaSizeFitter>("Fitter")->FitHorizontalSize();
    EXPECT_FLOAT_EQ(area->rect().width, 320);
    EXPECT_FLOAT_EQ(area->rect().height, 10) << "the width alone";
    Get<TMPTextAreaSizeFitter>("Fitter")->Fit();
    EXPECT_FLOAT_EQ(area->rect().width, 320);
    EXPECT_FLOAT_EQ(area->rect().height, 50);
}

TEST_F(WidgetsTest, TheBusyIndicatorShowsItsRootOnlyWithAnAnimatorAndTheMenuSwitchesItsGroup) {
    struct Case {
        const char* name;
        bool shows;
    };
    // Without an animator Show leaves the display off, and Hide must still work on an indicator
    // that was not shown.
    for (const Case& c : {Case{"Busy", true}, Case{"BusyWithoutAnimator", false}}) {
        SCOPED_TRACE(c.name);
        LoadingIndicator* busy = Get<LoadingIndicator>(c.name);
        engine::SceneObject* display = busy->transform().Find("Display")->sceneObject();
        EXPECT_FALSE(display->activeSelf()) << "off when it starts";
        busy->Show();
        EXPECT_EQ(display->activeSelf(), c.shows);
        busy->Hide();
        EXPECT_FALSE(display->activeSelf());
    }

    AnimationMenu* menu = Get<AnimationMenu>("Menu");
    menu->TurnUIElementOff();
    EXPECT_FALSE(menu->group()->interactable());
    menu->TurnUIElementOn();
    EXPECT_TRUE(menu->group()->interactable());
    menu->Show();  // no animator: nothing happens
}

}  // namespace
}  // namespace morvella::testing
