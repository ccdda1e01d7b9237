// The forms' development scene on the game's own content, beside the global scene: each of
// its buttons opens its form or widget.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/runtime/MVRuntimeData.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "support/Harness.h"
#include "ui/AnimationMenu.h"
#include "ui/FlowTextUIPool.h"
#include "ui/HandArrowController.h"
#include "ui/MVTransition.h"
#include "ui/MVTransitionCamera.h"
#include "ui/TutorialUIManager.h"
#include "ui/forms/GeneralFormProvider.h"
#include "ui/forms/SequenceTextForm.h"
#include "ui/forms/SubtitleForm.h"

namespace morvella::testing {
namespace {

// Passing true makes the search take in inactive objects, which a form may be until it is opened.
// Returns null when there is none.
template <class T>
T* First() {
    auto found = engine::FindObjectsOfType<T>(true);
    return found.empty() ? nullptr : found.front();
}

// A form counts as showing only when it is in progress and its root is active along with all its
// parents. Null gives false, so a lookup that found nothing can be passed straight in.
bool Showing(BaseAnimationForm* form) {
    return form && form->isInProgress() && form->root()->activeInHierarchy();
}

// One pair of scenes serves all the cases and nothing is closed in between, so each form or widget
// has to open while the earlier ones may still be up.
TEST(FormsDevTest, EachButtonOpensItsFormOrWidget) {
    Harness harness({.assetFolder = MORVELLA_GAME_ASSETS});
    // Set before the first load, so the settings are in place when the scenes' components start.
    MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("settings/MVGameSettings"));
    harness.Load("GlobalScene");
    // Additive keeps GlobalScene loaded; replacing it would take away the form provider fetched
    // below.
    harness.Load("FormsDev", engine::LoadSceneMode::Additive);
    harness.Step(2);
    EXPECT_FALSE(MVRuntimeData::CanStartGame()) << "the transition camera holds the game";
    GeneralFormProvider* forms = GeneralFormProvider::instance();
    ASSERT_NE(forms, nullptr);

    struct Case {
        const char* what;
        std::function<bool()> opened;
    };
    // Each name is also the end of a button's path: "condition" presses Canvas/Open_condition. The
    // checks look their objects up when they run, after the press. "menu" and "fade" pass as soon
    // as the alpha has left 1 or 0, so ten steps do for them even if the animation is still
    // running.
    const Case cases[] = {
        {"condition", [&] { return Showing(forms->GetConditionForm()); }},
        {"notification", [&] { return Showing(forms->GetNotificationForm()); }},
        {"name", [&] { return Showing(forms->GetInputFieldForm()); }},
        {"textArea", [&] { return Showing(forms->GetTextAreaForm()); }},
        {"subtitle", [] { return Showing(First<SubtitleForm>()); }},
        {"tutorial", [] { return First<TutorialUIManager>()->running().IsRunning(); }},
        {"pages", [] { return Showing(First<SequenceTextForm>()); }},
        {"hand", [] { return First<HandArrowController>()->willDisplay(); }},
        {"loading", [] { return engine::FindObject("GlobalCanvas/Loading/Display") != nullptr; }},
        {"menu", [] { return First<AnimationMenu>()->group()->alpha() < 1; }},
        {"fade", [] { return First<MVTransition>()->transitionGroup()->alpha() > 0; }},
        {"flowText", [] { return engine::FindObjectsOfType<FlowTextUI>().size() == 1; }},
        {"camera", [] { return First<MVTransitionCamera>()->isRunning(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SceneObject* button = engine::FindObject(std::string("Canvas/Open_") + c.what);
        ASSERT_NE(button, nullptr);
        // Invokes the click event directly, so a form already lying over the button can't swallow
        // the press.
        button->GetComponent<engine::Button>()->onClick().Invoke();
        harness.Step(10);
        EXPECT_TRUE(c.opened());
    }
}

}  // namespace
}  // namespace morvella::testing
