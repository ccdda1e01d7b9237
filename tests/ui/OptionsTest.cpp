// The option and pause dialogs on the game's own templates, texts and mixer: filled from the
// save without events, the language re-applied to every loaded text at once (the legal button
// for Japanese only), toggles that reach the mixer at once, the consent question's answers,
// and the pause dialog's map button.

#include <gtest/gtest.h>

#include "core/helpers/MVGlobalUtility.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "startup/SelectiveSceneLoader.h"
#include "ui/CardKit.h"
#include "ui/MapBottomMenu.h"
#include "ui/forms/OptionForm.h"
#include "ui/forms/PauseForm.h"

namespace morvella::testing {
namespace {

// Drives the option dialog, the pause dialog and the bottom menu bar through a CardRig, pressing
// their buttons and selectors in code and then comparing widgets, mixer volumes and save data. The
// tests use two views of the save: rig.save() is the data in use, and rig.Reload() shows what has
// been written, so an immediate write can be told from one made when a dialog hides. The dialog
// fixtures fill the form from the save before StartShow and keep the show routine's handle, which
// lets a test step frames until the dialog has gone.
class OptionsTest : public ::testing::Test {
protected:
    // The widgets are filled here, once, so a test that needs special values must set them on
    // rig.save() before calling this. StartShow reports through shown whether the dialog was
    // accepted, and the step lets the opening run before a test presses anything.
    OptionForm* Options() {
        OptionForm* form = rig.Make("templates/ui/forms/Options")->GetComponent<OptionForm>();
        form->SetIndicatedWithSaveData();
        bool shown = false;
        show = form->StartShow(*rig.caller, shown);
        EXPECT_TRUE(shown);
        rig.Step(0.55);
        return form;
    }
    // The path is relative to the form's root and must name an object that carries a Text, because
    // the result of each step is used directly.
    static std::string TextAt(BaseAnimationForm* form, const std::string& path) {
        return form->root()->transform().Find(path)->sceneObject()->GetComponent<engine::Text>()->text();
    }

    CardRig rig;
    // Runs for as long as the dialog is up, so !show.IsRunning() tells that the hide, including
    // its write to the file, is over.
    engine::RoutineHandle show;
};

TEST_F(OptionsTest, JapaneseShowsTheLegalButtonAndEveryTextAtOnce) {
    OptionForm* form = Options();
    engine::SceneObject* legal = form->commersialTransactionButton()->sceneObject();
    EXPECT_FALSE(legal->activeSelf());
    EXPECT_EQ(TextAt(form, "Panel/Header/Title"), "Options");
    // No frame is stepped between the move and the checks below, so the selector has to re-apply
    // the language inside this call.
    form->languageSelector()->MoveRight();
    EXPECT_EQ(rig.save().languageCode(), LanguageCode::JPN);
    EXPECT_TRUE(legal->activeSelf());
    EXPECT_EQ(TextAt(form, "Panel/Header/Title"), "オプション");
    EXPECT_EQ(TextAt(form, "Panel/Language/Name"), "日本語") << "the selector's own label too";
    EXPECT_EQ(TextAt(form, "Panel/SFXRow/Caption"), "効果音");
    rig.harness.Step(1);
    rig.Shot("options-japanese");
    EXPECT_EQ(rig.Reload().languageCode(), LanguageCode::ENG) << "written only when the dialog hides";
    // Going back to English must hide the legal button again. The second move right then makes
    // Japanese the choice that closing writes.
    form->languageSelector()->MoveLeft();
    EXPECT_FALSE(legal->activeSelf());
    form->languageSelector()->MoveRight();
    form->closeButton()->onClick().Invoke();
    ASSERT_TRUE(rig.harness.StepUntil([&] { return !show.IsRunning(); }, 120));
    EXPECT_EQ(rig.Reload().languageCode(), LanguageCode::JPN) << "the next run starts in Japanese";
}

TEST_F(OptionsTest, TheDialogIsFilledFromTheSaveWithoutEvents) {
    rig.save().set_canPlaySFX(false);
    rig.save().set_canShowTutorial(true);
    rig.save().set_enableAnalytics(false);
    OptionForm* form = Options();
    EXPECT_FALSE(form->sfxToggleButton()->state());
    EXPECT_TRUE(form->bgmToggleButton()->state());
    EXPECT_TRUE(form->tutorialToggleButton()->state());
    EXPECT_FALSE(form->privacySettingsToggleButton()->state());
    // A toggle that raised its change event while being filled would open the consent question and
    // leave a line in this log.
    EXPECT_TRUE(CardCallLines().empty()) << "no question asked";
    EXPECT_EQ(form->versionLabel()->text(), "Version " + MVGlobalUtility::GetVersionString());
}

TEST_F(OptionsTest, TogglesReachTheMixerAndTheFileAtOnce) {
    OptionForm* form = Options();
    form->sfxToggleButton()->OnClicked();
    EXPECT_FLOAT_EQ(rig.Volume("SEVolume"), -80);
    form->bgmToggleButton()->OnClicked();
    EXPECT_FLOAT_EQ(rig.Volume("BGMVolume"), -80);
    form->rankUpNotificationToggleButton()->OnClicked();
    form->tutorialToggleButton()->OnClicked();
    PlayerSaveData& saved = rig.Reload();
    EXPECT_FALSE(saved.canPlaySFX());
    EXPECT_FALSE(saved.canPlayBGM());
    EXPECT_FALSE(saved.enabledRankingNotification());
    EXPECT_TRUE(saved.canShowTutorial());
    // Both sound toggles are off in the reloaded save, so refilling the form keeps them off, and
    // one more click has to bring the music from -80 back to 0.
    form->SetIndicatedWithSaveData();
    form->bgmToggleButton()->OnClicked();
    EXPECT_FLOAT_EQ(rig.Volume("BGMVolume"), 0);
}

TEST_F(OptionsTest, ConsentCountsOnlyAnAnswerOfADialogThatShowed) {
    struct Case {
        const char* name;
        bool savedBefore;
        // With busy set the dialog refuses to show, so the queued answer must not count.
        bool busy;
        FormResult answer;
        bool saved;
    };
    // "No" turns a saved true into false, while "refused show, on" queues the same No behind a
    // busy dialog and keeps true. Skip leaves the saved false as it was.
    for (const Case& c :
         {Case{"Yes", false, false, FormResult::Yes, true}, Case{"No", true, false, FormResult::No, false},
          Case{"Skip", false, false, FormResult::Skip, false},
          Case{"refused show", false, true, FormResult::No, false},
          Case{"refused show, on", true, true, FormResult::No, true}}) {
        SCOPED_TRACE(c.name);
        rig.save().set_enableAnalytics(c.savedBefore);
        rig.dialog->busy = c.busy;
        rig.dialog->answers = {c.answer};
        OptionForm* form = Options();
        // Drops whatever opening the form logged, so that the count below covers the toggle's
        // click alone.
        ClearCardCalls();
        form->privacySettingsToggleButton()->OnClicked();
        // In a busy row the condition is false whatever the canvas group says, so the lock is
        // tested just by the rows whose question shows.
        EXPECT_FALSE(form->canvasGroup()->interactable() && !c.busy) << "locked while the question shows";
        rig.Step(0.1);
        EXPECT_EQ(rig.Reload().enableAnalytics(), c.saved);
        EXPECT_EQ(form->privacySettingsToggleButton()->state(), c.saved)
            << "the toggle shows the saved value";
        EXPECT_TRUE(form->canvasGroup()->interactable());
        EXPECT_EQ(CardCallLines().size(), c.busy ? 0u : 1u);
        if (!c.busy) {
            EXPECT_EQ(CardCallLines()[0], "dialog ANALYTICS_TEXT_001");
        }
        // Each row builds its own form, so this one is closed, given time to hide and destroyed
        // before the next row starts.
        form->OnClickedCloseButton();
        rig.Step(1.2);
        engine::Destroy(form->sceneObject());
        rig.Step(0.1);
    }
}

TEST_F(OptionsTest, TheClearSaveDataQuestionChangesNothing) {
    rig.save().set_canShowTutorial(true);
    // Written first so that a wipe would be visible: the flag is off in a fresh save, as the
    // single click that turns it on in the toggle test shows.
    SaveDataStream::SaveCachedData();
    OptionForm* form = Options();
    rig.dialog->answers = {FormResult::Yes};
    form->OnClickedClearSaveDataButton();
    rig.Step(0.1);
    EXPECT_EQ(CardCallLines().size(), 1u);
    EXPECT_TRUE(rig.Reload().canShowTutorial());
}

class PauseTest : public ::testing::Test {
protected:
    PauseForm* Pause() {
        PauseForm* form = rig.Make("templates/ui/forms/Pause")->GetComponent<PauseForm>();
        form->SetIndicatedWithSaveData();
        bool shown = false;
        show = form->StartShow(*rig.caller, shown);
        rig.Step(0.55);
        return form;
    }
    CardRig rig;
    engine::RoutineHandle show;
};

TEST_F(PauseTest, MusicOffMutesAtOnceAndIsWrittenWhenTheDialogHides) {
    PauseForm* form = Pause();
    EXPECT_TRUE(form->bgmToggleButton()->state());
    form->bgmToggleButton()->OnClicked();
    EXPECT_FLOAT_EQ(rig.Volume("BGMVolume"), -80);
    // Here the click reaches the mixer but not the file, unlike the option dialog's toggle, which
    // has written by this point.
    EXPECT_TRUE(rig.Reload().canPlayBGM()) << "not written yet";
    // Reload has just answered with music still on, so off is set again on the save in use, giving
    // the hide that value to write.
    rig.save().set_canPlayBGM(false);
    form->backgroundDetector()->onClick().Invoke();
    ASSERT_TRUE(rig.harness.StepUntil([&] { return !show.IsRunning(); }, 120));
    EXPECT_FALSE(rig.Reload().canPlayBGM());
}

TEST_F(PauseTest, ARefusedChangeToTheMapKeepsTheRun) {
    rig.harness.ExpectErrors("");
    engine::SceneObject* loaderObject = engine::SceneObject::Create("Loader");
    auto* loader = loaderObject->AddComponent<SelectiveSceneLoader>();
    // Changes of scene are refused while this object lives, so it has to stay in scope until the
    // dialog has ended.
    SelectiveSceneLoader::Hold hold = loader->HoldTransitions();
    PauseForm* form = Pause();
    form->mapButton()->onClick().Invoke();
    // The order matters: the music stops before the click sounds. The list is compared whole, so
    // opening the dialog must not have logged a call.
    EXPECT_EQ(CardCallLines(), (std::vector<std::string>{"music stop", "sound Button Click"}));
    EXPECT_TRUE(rig.harness.log().Contains("The pause dialog cannot go to Map"));
    ASSERT_TRUE(rig.harness.StepUntil([&] { return !show.IsRunning(); }, 120)) << "the wait ends anyway";
}

}  // namespace
}  // namespace morvella::testing

namespace morvella::testing {
namespace {

TEST(MapBottomBarTest, ShownAfterAnImmediateHideFromHiddenItStaysShown) {
    CardRig rig;
    engine::SceneObject* bar = rig.Make("templates/ui/MapBottomMenu");
    auto* menu = bar->GetComponent<MapBottomMenu>();
    rig.Step(0.5);
    EXPECT_FLOAT_EQ(menu->group()->alpha(), 0) << "the bar does not show itself";
    // The bar is already hidden, so this order has nothing to do. If it stayed pending, it would
    // pull the alpha back to 0 after Show, which the last check would catch.
    menu->HideImmediate();
    rig.Step(0.2);
    menu->Show();
    rig.Step(1);
    EXPECT_FLOAT_EQ(menu->group()->alpha(), 1) << "the unused hide order does not fire later";
}

}  // namespace
}  // namespace morvella::testing
