// The form framework and the generic dialogs on a small scene of forms: the show sequence's
// timing and refusals, the answers of the yes/no and name dialogs, the one-button, auto-hiding,
// subtitle, paged, text-area and close-button forms.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localization/TMPLocalizedText.h"
#include "core/settings/MVLocalizationSettings.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIModule.h"
#include "support/Harness.h"
#include "ui/forms/AnimationForm.h"
#include "ui/forms/AutoAnimationForm.h"
#include "ui/forms/ConditionForm.h"
#include "ui/forms/GeneralFormProvider.h"
#include "ui/forms/InputFieldForm.h"
#include "ui/forms/NotificationForm.h"
#include "ui/forms/SequenceTextForm.h"
#include "ui/forms/SubtitleForm.h"
#include "ui/forms/TextAreaForm.h"

namespace morvella::testing {

/// Runs the shows, as a caller's own component does.
class FormCaller : public engine::Component {};

/// Refuses every show; counts the hook that a refused show must not reach.
class RefusingForm : public BaseAnimationForm {
public:
    // Asked at the start of a show. With false the show ends in the same frame, sets the caller's
    // flag to false and leaves the root off.
    bool CheckIfShowable() override { return false; }
    void OnBeganToShow() override { ++began; }
    int began = 0;
};

/// A label whose preferred size is fixed, whatever its font.
class FixedSizeText : public engine::Text {
public:
    // Together with the height of 40 this gives the text area's test a size to count from that
    // does not depend on font files.
    float preferredWidth() const override { return 300; }
    float preferredHeight() const override { return 40; }
};

// No code here creates these three; they arrive with the loaded scene, which can make them by type
// name once they are registered.
MV_REGISTER_COMPONENT(FormCaller);
MV_REGISTER_COMPONENT(RefusingForm);
MV_REGISTER_COMPONENT(FixedSizeText);

namespace {

const std::string kFormsAssets = MORVELLA_TEST_ASSETS "/forms";

// Loads the "Forms" scene anew for each test, so results, show counts and the log start fresh. The
// tests fetch a form by its object's name, run its show on `caller`, press buttons through their
// events and count the frames until the routine ends.
class FormsTest : public ::testing::Test {
protected:
    FormsTest() : harness({.assetFolder = kFormsAssets}) {
        harness.Load("Forms");
        // One step runs the forms' start, which hides their roots; a show begun before it would
        // not start from a hidden form.
        harness.Step(1);
        caller = engine::FindFirstObjectOfType<FormCaller>();
    }
    // The time scale is global and some tests leave it at 1e-8 or 0. Resetting it in the
    // destructor also covers a test that a fatal check ends early.
    ~FormsTest() override { engine::Time::set_timeScale(1); }

    template <class T>
    T* Form(const char* name) {
        // Answers null both when no object has the name and when the object lacks the component,
        // so a misspelt name shows up as a null form.
        engine::SceneObject* object = engine::FindObject(name);
        return object ? object->GetComponent<T>() : nullptr;
    }
    static engine::Button* ButtonOf(BaseAnimationForm* form, const char* name) {
        engine::Transform* t = form->root()->transform().Find(name);
        return t ? t->sceneObject()->GetComponent<engine::Button>() : nullptr;
    }
    // Invokes the button's event directly, without a pointer. It therefore reaches the handler
    // during the show delay and even when the button is switched off, which the paged dialog's
    // test relies on.
    static void Click(BaseAnimationForm* form, const char* name) { ButtonOf(form, name)->onClick().Invoke(); }
    static bool Visible(BaseAnimationForm* form, const char* name) {
        // Reads the object's own switch, not that of its parents, so the answer does not depend on
        // whether the form's root is on.
        return form->root()->transform().Find(name)->sceneObject()->activeSelf();
    }
    /// Steps until `handle` ends; answers the frames stepped (-1 past `maxFrames`).
    int FramesUntilEnd(const engine::RoutineHandle& handle, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            // Tested before stepping, so a routine that has already ended gives 0 and one that
            // ends during the third step gives 3.
            if (!handle.IsRunning()) return i;
            harness.Step(1);
        }
        // A routine that ends in the very last step still counts as ended. The -1 for one still
        // running fails the callers' "greater than" and "near" checks alike.
        return handle.IsRunning() ? -1 : maxFrames;
    }
    /// Steps past the show delay into the form's own wait.
    void IntoProcess() { harness.Step(40); }

    Harness harness;
    FormCaller* caller = nullptr;
};

// Runs the same show at normal speed and nearly stopped, and measures both by the real clock.
// Equal lengths prove that the two delays do not follow the time scale, so a dialog still opens
// and closes while the game is paused.
TEST_F(FormsTest, AShowIsVisibleForAboutASecondOfRealTimeAndEndsAFrameAfterTheRootWentOff) {
    struct Case {
        const char* name;
        float timeScale;
    };
    for (const Case& c : {Case{"time scale 1", 1}, Case{"paused", 1e-8f}}) {
        SCOPED_TRACE(c.name);
        engine::Time::set_timeScale(c.timeScale);
        BaseAnimationForm* form = Form<BaseAnimationForm>("Plain");
        engine::SceneObject* root = form->root();
        ASSERT_FALSE(root->activeSelf()) << "the start step hides the root";

        bool shown = false;
        const double began = engine::Time::realtimeSinceStartup();
        // The first part of the show runs inside this call, so the checks below hold before any
        // frame is stepped.
        engine::RoutineHandle handle = form->StartShow(*caller, shown);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(root->activeSelf()) << "the root goes on in the frame the show starts";
        EXPECT_TRUE(form->isInProgress());
        // The animator has to leave game time too, or its animation would stand still in the
        // paused case while the delays went on.
        EXPECT_EQ(form->animator()->updateMode(), engine::AnimatorUpdateMode::UnscaledTime);

        int offFrame = -1;
        int frame = 0;
        double visible = 0;
        while (handle.IsRunning() && frame < 600) {
            harness.Step(1);
            ++frame;
            // Takes just the first frame with the root off. The loop goes on after it, because the
            // routine is still running then.
            if (offFrame < 0 && !root->activeSelf()) {
                offFrame = frame;
                visible = engine::Time::realtimeSinceStartup() - began;
                EXPECT_FALSE(form->isInProgress());
            }
        }
        ASSERT_GE(offFrame, 0);
        // If the root goes off in frame 62, the routine has to end in frame 63. The progress flag
        // is already down in the earlier of the two.
        EXPECT_EQ(frame, offFrame + 1) << "the caller's routine ends one frame after the root";
        EXPECT_NEAR(visible, 1.0, 0.06) << "0.5 s, one frame of Process, 0.5 s";
    }
}

TEST_F(FormsTest, AShowWhileOneRunsEndsAtOnceAndLeavesTheFirstAlone) {
    BaseAnimationForm* form = Form<BaseAnimationForm>("Plain");
    // `second` starts as true, so the check below proves that the refused show wrote false and did
    // not merely leave the flag alone.
    bool first = false, second = true;
    engine::RoutineHandle running = form->StartShow(*caller, first);
    harness.Step(5);
    engine::RoutineHandle refused = form->StartShow(*caller, second);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(refused.IsRunning()) << "ended in the frame it started";
    EXPECT_TRUE(form->root()->activeSelf());
    // A whole show takes about 63 frames and 5 are gone, so some 58 should be left; a show cut
    // short by the second request would stay under 40.
    EXPECT_GT(FramesUntilEnd(running), 40) << "the first show goes on to its end";
    // Counts accepted shows, so the refused one adds nothing.
    EXPECT_EQ(form->showCount(), 1);
}

TEST_F(FormsTest, ARefusedOrRootlessShowChangesNothingAndEndsInItsFirstFrame) {
    RefusingForm* refusing = Form<RefusingForm>("Refusing");
    bool shown = true;
    engine::RoutineHandle handle = refusing->StartShow(*caller, shown);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(refusing->root()->activeSelf());
    EXPECT_FALSE(refusing->isInProgress());
    EXPECT_EQ(refusing->began, 0);

    BaseAnimationForm* rootless = Form<BaseAnimationForm>("Rootless");
    // Asked twice, with the flag set to true before each try, to show that the second refusal
    // works like the first but adds no second warning.
    for (int i = 0; i < 2; ++i) {
        shown = true;
        handle = rootless->StartShow(*caller, shown);
        EXPECT_FALSE(shown);
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_FALSE(rootless->isInProgress());
    }
    EXPECT_EQ(harness.log().Count("has no root"), 1) << "one warning, however often it is asked";
}

TEST_F(FormsTest, AFormWithoutAnimatorStillWaitsBothDelays) {
    BaseAnimationForm* form = Form<BaseAnimationForm>("Unanimated");
    bool shown = false;
    engine::RoutineHandle handle = form->StartShow(*caller, shown);
    EXPECT_TRUE(shown);
    // At 60 frames a second the two delays of 0.5 s take 30 frames each; the few others are the
    // steps between them. Without an animator the length stays the same.
    EXPECT_NEAR(FramesUntilEnd(handle), 63, 2);
    EXPECT_FALSE(form->root()->activeSelf());
}

TEST_F(FormsTest, TheYesNoDialogAnswersByButtonAndBackground) {
    ConditionForm* form = Form<ConditionForm>("Condition");
    EXPECT_EQ(form->result(), FormResult::Yes) << "before any show";
    struct Case {
        const char* button;
        FormResult answer;
    };
    std::vector<FormResult> published;
    // Subscribed once, ahead of the three shows. The list compared at the end has exactly three
    // entries, so subscribing delivers no earlier result and each show publishes one answer.
    form->GetResultObservable()
        .Subscribe([&published](const FormResult& r) { published.push_back(r); })
        .AddTo(caller);
    for (const Case& c :
         {Case{"No", FormResult::No}, Case{"Yes", FormResult::Yes}, Case{"Background", FormResult::No}}) {
        SCOPED_TRACE(c.button);
        engine::RoutineHandle handle = caller->StartRoutine(form->Show());
        // Steps 40 frames, past the show delay of about 30. A click made sooner would not end the
        // dialog, as the next test shows.
        IntoProcess();
        EXPECT_TRUE(form->isWaiting());
        Click(form, c.button);
        // The hide delay of about 30 frames still follows the answer, so more than 25 must remain;
        // a dialog that closed at once would fail here.
        EXPECT_GT(FramesUntilEnd(handle), 25);
        EXPECT_EQ(form->result(), c.answer);
    }
    EXPECT_EQ(published, (std::vector<FormResult>{FormResult::No, FormResult::Yes, FormResult::No}));
}

// The early click does set the result, but the wait begins afresh after the show delay, so the
// dialog stays open with that answer already stored. A caller must therefore read the result after
// the routine has ended, not while it runs.
TEST_F(FormsTest, AClickDuringTheShowDelayNeverEndsTheDialog) {
    ConditionForm* form = Form<ConditionForm>("Condition");
    engine::RoutineHandle handle = caller->StartRoutine(form->Show());
    harness.Step(5);
    Click(form, "No");
    EXPECT_EQ(form->result(), FormResult::No) << "the handler ran";
    // Far more than the 63 frames of a show without a wait, so a dialog that had taken the early
    // click would be gone by now.
    harness.Step(200);
    EXPECT_TRUE(handle.IsRunning()) << "Process reset the wait";
    EXPECT_TRUE(form->isWaiting());
    EXPECT_EQ(form->result(), FormResult::No) << "not reset when a show begins";
    Click(form, "Yes");
    FramesUntilEnd(handle);
    EXPECT_EQ(form->result(), FormResult::Yes);
}

TEST_F(FormsTest, TheNameDialogTakesFourToTenUnitsAndKeepsTheTextWhateverTheAnswer) {
    InputFieldForm* form = Form<InputFieldForm>("Name");
    engine::InputField* field = form->inputField();
    struct Case {
        const char* name;
        std::string typed;
        const char* button;
        bool ends;  // the click ends the dialog
        // Compared only when `ends` is true; for a refused name the test closes the dialog with No
        // and expects that answer.
        FormResult answer;
        std::string kept;
    };
    // As the tenth character it would bring nine units to eleven. The limit is ten, so the whole
    // character is dropped and not cut in half, which leaves "abcdefghi".
    const std::string emoji = "\xF0\x9F\x98\x80";  // two 16-bit units
    const Case cases[] = {
        {"three characters with Yes", "abc", "Yes", false, FormResult::Yes, "abc"},
        {"four with Yes", "abcd", "Yes", true, FormResult::Yes, "abcd"},
        {"ten", "abcdefghij", "Yes", true, FormResult::Yes, "abcdefghij"},
        {"eleven typed", "abcdefghijk", "Yes", true, FormResult::Yes, "abcdefghij"},
        {"xy with No", "xy", "No", true, FormResult::No, "xy"},
        {"an emoji as tenth", "abcdefghi" + emoji, "Yes", true, FormResult::Yes, "abcdefghi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit and the text are spoilt on purpose, so the checks after Show() prove that the
        // show itself sets the limit to 10 and empties the field.
        field->set_characterLimit(0);
        field->set_text("left over");
        // None of the buttons in this test answers Skip, so finding it again later means that the
        // refused Yes has not touched the result.
        form->set_result(FormResult::Skip);
        engine::RoutineHandle handle = caller->StartRoutine(form->Show());
        EXPECT_EQ(field->characterLimit(), 10);
        EXPECT_EQ(field->text(), "") << "cleared at each show";
        IntoProcess();
        // InjectText names no field, so the text goes to the one that is active; the field has to
        // be activated first.
        field->ActivateInputField();
        engine::InputField::InjectText(c.typed);
        harness.Step(2);
        EXPECT_EQ(field->text(), c.kept);
        Click(form, c.button);
        harness.Step(2);
        if (!c.ends) {
            EXPECT_TRUE(form->isWaiting()) << "an invalid name is not taken";
            EXPECT_EQ(form->result(), FormResult::Skip);
            // "abc" has three units, one too few for Yes. No has no such check, as the "xy" case
            // shows, so it can still close the dialog.
            Click(form, "No");
        }
        EXPECT_GT(FramesUntilEnd(handle), 0);
        EXPECT_EQ(form->result(), c.ends ? c.answer : FormResult::No);
        // The typed text stays readable after No as well, so the caller must look at the result
        // before using it.
        EXPECT_EQ(form->inputedText(), c.kept);
        EXPECT_FALSE(field->isFocused());
        EXPECT_FALSE(engine::UIModule::Get().isTextInputActive()) << "typing stops with the dialog";
    }
}

TEST_F(FormsTest, EachShowOfTheNotificationWaitsForItsOwnOk) {
    NotificationForm* form = Form<NotificationForm>("Notice");
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        engine::RoutineHandle handle = caller->StartRoutine(form->Show());
        // Five seconds without a press. In the second round this also shows that the first round's
        // OK is not remembered.
        harness.Step(300);
        EXPECT_TRUE(handle.IsRunning());
        Click(form, "OK");
        EXPECT_GT(FramesUntilEnd(handle), 25);
    }
}

TEST_F(FormsTest, TheHolderWritesThePlainLabelsAndShowsItsNotification) {
    GeneralFormProvider* holder = Form<GeneralFormProvider>("Holder");
    NotificationForm* form = Form<NotificationForm>("Notice");
    engine::RoutineHandle handle =
        caller->StartRoutine(holder->ShowNotificationForm("Saved", "Your record is safe"));
    // Read before any frame is stepped: the holder writes the labels in the first part of its
    // routine, so the dialog does not appear with old text.
    EXPECT_EQ(form->labels().title()->text(), "Saved");
    EXPECT_EQ(form->labels().content()->text(), "Your record is safe");
    EXPECT_TRUE(form->isInProgress());
    harness.Step(60);
    EXPECT_TRUE(handle.IsRunning()) << "waits for OK";
    Click(form, "OK");
    EXPECT_GT(FramesUntilEnd(handle), 25);

    GeneralFormProvider* empty = Form<GeneralFormProvider>("EmptyHolder");
    EXPECT_EQ(empty->GetNotificationForm(), nullptr);
    // The routine has to cope with a null form, since GetNotificationForm() has just answered null
    // for this holder.
    handle = caller->StartRoutine(empty->ShowNotificationForm("Saved", "Your record is safe"));
    EXPECT_FALSE(handle.IsRunning()) << "no dialog: it ends at once";
}

TEST_F(FormsTest, TheCloseButtonFormWaitsAgainAtItsSecondShow) {
    AnimationForm* form = Form<AnimationForm>("Closable");
    // The second round fails if the wait is not set up again, because the first Close would then
    // end the new show as well.
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        engine::RoutineHandle handle = caller->StartRoutine(form->Show());
        harness.Step(120);
        EXPECT_TRUE(handle.IsRunning());
        Click(form, "Close");
        EXPECT_GT(FramesUntilEnd(handle), 25);
    }
}

TEST_F(FormsTest, TheAutoHidingFormWaitsOnGameTimeOrAClick) {
    AutoAnimationForm* form = Form<AutoAnimationForm>("Auto");
    auto* observer = form->root()->GetComponent<Common::UI::UIClickObserver>();

    form->set_timeToHideAutomatically(0);
    engine::RoutineHandle handle = caller->StartRoutine(form->Show());
    EXPECT_NEAR(FramesUntilEnd(handle), 63, 2) << "0 s: its wait ends in its first frame";

    form->set_timeToHideAutomatically(1);
    handle = caller->StartRoutine(form->Show());
    // 60 frames more than the show with 0 s, which is the one second of waiting.
    EXPECT_NEAR(FramesUntilEnd(handle), 123, 3) << "1 s of game time between the delays";

    // Game time now stands still, so the automatic hide cannot come due, while the delays before
    // and after it still run on real time.
    engine::Time::set_timeScale(0);
    handle = caller->StartRoutine(form->Show());
    harness.Step(600);
    EXPECT_TRUE(handle.IsRunning()) << "at time scale 0 only a click ends it";
    engine::PointerEventData click;
    // Gives the observer on the form's root the whole course of a click, press, release and click,
    // as the event system would send it.
    observer->OnPointerDown(click);
    observer->OnPointerUp(click);
    observer->OnPointerClick(click);
    // The hide delay of 30 frames and up to a few more: the click ended the wait at once.
    EXPECT_NEAR(FramesUntilEnd(handle), 32, 2);
}

TEST_F(FormsTest, TheSubtitleTakesAChapterAnimatorAndIgnoresIndicesOutside) {
    SubtitleForm* form = Form<SubtitleForm>("Subtitle");
    ASSERT_EQ(form->GetChapterCount(), 3);
    auto chapter = [form](int i) {
        return form->root()->transform().Find("Chapter" + std::to_string(i))->sceneObject();
    };

    // With three chapters the valid indices are 0 to 2, so -1 and 3 are the nearest ones outside
    // on either side.
    form->SetAnimator(-1);
    form->SetAnimator(3);
    EXPECT_EQ(form->animator(), nullptr) << "outside the chapters: unchanged";

    form->SetAnimator(1);
    EXPECT_EQ(form->animator(), chapter(1)->GetComponent<engine::Animator>());
    EXPECT_TRUE(chapter(1)->activeSelf());
    form->SetAnimator(2);
    EXPECT_TRUE(chapter(2)->activeSelf());
    EXPECT_FALSE(chapter(1)->activeSelf()) << "the one before goes off";
    // Choosing a chapter switches the one before it off. Here both are the same object, so it ends
    // up off although it is the chosen one.
    form->SetAnimator(2);
    EXPECT_FALSE(chapter(2)->activeSelf()) << "the same index twice leaves it off";
    engine::RoutineHandle handle = caller->StartRoutine(form->Show());
    // No frame has been stepped yet, so the show switches the chapter on in its first part, which
    // makes the repeated index harmless.
    EXPECT_TRUE(chapter(2)->activeSelf()) << "until the show activates it";
    FramesUntilEnd(handle);
}

TEST_F(FormsTest, ThePagedDialogStepsItsPagesAndShowsItsCloseButtonByBehaviour) {
    using Behaviour = SequenceTextForm::CloseButtonBehaviour;
    SequenceTextForm* form = Form<SequenceTextForm>("Pages");
    struct Visibility {
        bool next, prev, close;
        bool operator==(const Visibility&) const = default;
    };
    // Each row gives the buttons at the first page and after `pages` net steps forward. With one
    // page, the first is also the last, so the close button is there from the start under all
    // three behaviours.
    struct Case {
        int pages;
        Behaviour behaviour;
        Visibility atShow;  // when the show begins
        Visibility atEnd;   // after pressing next once per page
    };
    const Behaviour always = Behaviour::AlwaysShow, after = Behaviour::ShowAfterLastContentReached,
                    only = Behaviour::ShowOnlyAtLastContent;
    const Case cases[] = {
        {0, always, {false, false, true}, {false, false, true}},
        {0, after, {false, false, true}, {false, false, true}},
        {0, only, {false, false, true}, {false, false, true}},
        {1, always, {true, false, true}, {false, false, true}},
        {1, after, {true, false, true}, {false, false, true}},
        {1, only, {true, false, true}, {false, false, true}},
        {3, always, {true, false, true}, {false, false, true}},
        {3, after, {true, false, false}, {false, false, true}},
        {3, only, {true, false, false}, {false, false, true}},
    };
    // These keys only mark the pages. The checks compare keys and not texts, so it does not matter
    // what the labels say.
    const LocalizationKey keys[] = {LocalizationKey::BUTTON_OK, LocalizationKey::BUTTON_YES,
                                    LocalizationKey::BUTTON_NO};
    auto seen = [form] {
        return Visibility{Visible(form, "Next"), Visible(form, "Prev"), Visible(form, "Close")};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.pages << " pages, behaviour " << static_cast<int>(c.behaviour));
        MVLocalizationSettings::SequenceTextKeys pages;
        // Takes the first `pages` keys: none for 0, which leaves the dialog without pages, and all
        // of them for 3.
        pages.contentKeys.assign(keys, keys + c.pages);
        form->SetLocalizationKey(pages);
        form->set_closeButtonBehaviour(c.behaviour);
        // The pages and the behaviour are set before this, since the buttons are compared before
        // any frame is stepped.
        engine::RoutineHandle handle = caller->StartRoutine(form->Show());
        EXPECT_EQ(seen(), c.atShow);
        if (c.pages > 0) {
            EXPECT_EQ(form->content()->localizationKey(), keys[0]);
        }
        if (c.pages == 3) {
            Click(form, "Next");
            EXPECT_EQ((Visibility{true, true, c.behaviour == always}), seen()) << "a middle page";
            Click(form, "Next");
            EXPECT_EQ(form->content()->localizationKey(), keys[2]);
            EXPECT_EQ((Visibility{false, true, true}), seen()) << "the last page";
            Click(form, "Prev");
            // This is where the two later behaviours part: one keeps the close button once the
            // last page has been seen, the other takes it away again on the way back.
            EXPECT_EQ((Visibility{true, true, c.behaviour != only}), seen()) << "back from the last";
            Click(form, "Next");
        }
        // For three pages this is the fifth press, a net third step forward. It goes past the last
        // page with Next already hidden, and Prev goes off as well.
        Click(form, "Next");
        EXPECT_EQ(seen(), c.atEnd);
        // The page presses above fell within the show delay; Close has to come after it, when the
        // form is waiting.
        IntoProcess();
        Click(form, "Close");
        EXPECT_GT(FramesUntilEnd(handle), 0);
    }
}

TEST_F(FormsTest, TheTextAreaFitsItsLabelPlusPaddingAndWaitsForClose) {
    TextAreaForm* form = Form<TextAreaForm>("TextArea");
    auto* area = form->contentFitter()->sceneObject()->GetComponent<engine::RectTransform>();
    // A size that cannot be right, so the result must come from Fit(): 300 + 20 of padding by 40 +
    // 10.
    area->set_sizeDelta({10, 10});
    form->contentFitter()->Fit();
    EXPECT_FLOAT_EQ(area->rect().width, 320);
    EXPECT_FLOAT_EQ(area->rect().height, 50);

    // Spoilt again, so that the next check measures the show's own fitting and not the call above.
    area->set_sizeDelta({10, 10});
    engine::RoutineHandle handle = caller->StartRoutine(form->Show());
    IntoProcess();
    EXPECT_FLOAT_EQ(area->rect().width, 320) << "fitted when the wait begins";
    harness.Step(120);
    EXPECT_TRUE(handle.IsRunning());
    Click(form, "Close");
    EXPECT_GT(FramesUntilEnd(handle), 25);
}

}  // namespace
}  // namespace morvella::testing
