/*
 * Maps a button's text argument to one form or widget and reports on the status line. Open is the
 * single entry: it acts on scene widgets directly or starts a routine that shows something, waits
 * for it to end and then says how it went. ShowGlobal borrows dialogs from the provider and fills
 * in their text keys, while ShowLocal serves forms referenced by this component. Two counters live
 * on between clicks, so repeated clicks step through the chapters and tutorials.
 */
#include "devtools/FormsDev.h"

#include <algorithm>
#include <functional>

#include "core/localization/LocalizationKey.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "ui/forms/GeneralFormProvider.h"

namespace morvella {
namespace {

// Passed to ShowGlobal as a plain int. The text area is its final else branch, so a number that
// matches none of the first three opens that form.
enum Global { kCondition, kNotification, kName, kTextArea };

const char* ResultName(FormResult result) {
    switch (result) {
        case FormResult::Yes:
            return "Yes";
        case FormResult::No:
            return "No";
        // Leaves the switch for the return below, which also answers for a value outside the
        // listed cases.
        case FormResult::Skip:
            break;
    }
    return "Skip";
}

}  // namespace

MV_REGISTER_COMPONENT(FormsDev);
MV_REGISTER_METHOD(FormsDev, Open);

void FormsDev::Reflect(engine::Reflector& r) {
    r("_status", _status)("_subtitle", _subtitle)("_tutorials", _tutorials)("_pages", _pages)("_hand", _hand)(
        "_menu", _menu)("_transition", _transition)("_flowTexts", _flowTexts)("_camera", _camera);
    r("_credits", _credits)("_statistics", _statistics);
}

// Does nothing without a status text, so callers need not check for one.
void FormsDev::Say(const std::string& text) {
    if (engine::Text* status = _status.get()) status->set_text(text);
}

void FormsDev::Open(const std::string& what) {
    // Written before anything starts, so that a routine's own message, such as a missing form
    // holder, replaces it. An unknown name changes this line and nothing else.
    Say("Showing " + what);
    if (what == "condition") StartRoutine(ShowGlobal(kCondition));
    if (what == "notification") StartRoutine(ShowGlobal(kNotification));
    if (what == "name") StartRoutine(ShowGlobal(kName));
    if (what == "textArea") StartRoutine(ShowGlobal(kTextArea));
    if (what == "subtitle" && _subtitle) {
        _subtitle->SetAnimator(_chapter);
        // The current chapter is used before the counter moves on: with three chapters the clicks
        // give 0, 1, 2, 0. The lower bound of 1 avoids a division by zero when there are no
        // chapters.
        _chapter = (_chapter + 1) % std::max(_subtitle->GetChapterCount(), 1);
        StartRoutine(ShowLocal(_subtitle.get(), 0));
    }
    if (what == "tutorial") StartRoutine(ShowTutorials());
    if (what == "pages" && _pages) {
        MVLocalizationSettings::SequenceTextKeys keys;
        keys.contentKeys = {LocalizationKey::TUTORIAL_MOVE, LocalizationKey::TUTORIAL_CONNECT,
                            LocalizationKey::TUTORIAL_BOOST};
        _pages->SetLocalizationKey(keys);
        StartRoutine(ShowLocal(_pages.get(), 0));
    }
    if (what == "hand" && _hand) {
        // Hide returns a routine that must be started, and it runs on the hand itself rather than
        // on this component.
        if (_hand->isShown())
            _hand->StartRoutine(_hand->Hide());
        else
            _hand->ShowWithDelay();
    }
    if (what == "loading") StartRoutine(Loading());
    if (what == "menu") StartRoutine(Menu());
    if (what == "fade" && _transition) {
        _transition->SetColor({1, 1, 1, 1});
        // The callback runs when the fade is over. It holds a Ref instead of a bare this and asks
        // it again at that moment, so nothing is said if the component can no longer be reached.
        engine::Ref<FormsDev> self(this);
        const std::function<void()> done = [self] {
            if (FormsDev* dev = self.get()) dev->Say("Faded out and in");
        };
        StartRoutine(_transition->FadeOutIn(1, 0.5f, {}, done));
    }
    if (what == "flowText" && _flowTexts) _flowTexts->ShowInsideCamera("+100", {0, 0, 0});
    if (what == "camera" && _camera) _camera->Transition();
    if (what == "credits" && _credits) StartRoutine(ShowLocal(_credits.get(), 0));
    if (what == "statistics" && _statistics) StartRoutine(ShowLocal(_statistics.get(), 0));
}

engine::Routine FormsDev::ShowGlobal(int which) {
    GeneralFormProvider* provider = GeneralFormProvider::instance();
    if (!provider) {
        Say("No global form holder");
        co_return;
    }
    const MVGameSettings* settings = MVGameSettings::main();
    const MVLocalizationSettings* keys = settings ? settings->mvLocalizationSettings().get() : nullptr;
    BaseAnimationForm* form = nullptr;
    if (which == kCondition) {
        BaseConditionForm* condition = provider->GetConditionForm();
        // Keys are set only when the settings were found; without them the form still opens, with
        // the texts it already has.
        if (condition && keys) condition->SetLocalizationKey(keys->analytics());
        form = condition;
    } else if (which == kNotification) {
        BaseNotificationForm* notification = provider->GetNotificationForm();
        if (notification && keys) notification->SetLocalizationKey(keys->hardUpdate());
        form = notification;
    } else if (which == kName) {
        InputFieldForm* name = provider->GetInputFieldForm();
        if (name && keys) name->SetLocalizationKey(keys->inputName());
        form = name;
    } else {
        TextAreaForm* area = provider->GetTextAreaForm();
        if (area && keys)
            keys->commercialTransaction().SetLocalizationKey(area->labels().localizedTitle(),
                                                             area->labels().localizedContent());
        form = area;
    }
    if (!form) {
        Say("The holder has no such form");
        co_return;
    }
    // Held as a Ref across the wait. If it gives null afterwards, both casts below give null too
    // and the status reads "Closed".
    engine::Ref<BaseAnimationForm> shown(form);
    bool ran = false;
    engine::RoutineHandle showing = form->StartShow(*this, ran);
    // The flag tells whether the show began. It is checked before the wait, so a busy form is
    // reported at once and not waited for.
    if (!ran) {
        Say("Refused: the form is busy");
        co_return;
    }
    co_await showing;
    if (auto* name = dynamic_cast<InputFieldForm*>(shown.get()))
        Say(std::string("Name: ") + ResultName(name->result()) + " \"" + name->inputedText() + "\"");
    else if (auto* condition = dynamic_cast<BaseConditionForm*>(shown.get()))
        Say(std::string("Answer: ") + ResultName(condition->result()));
    else
        Say("Closed");
}

engine::Routine FormsDev::ShowLocal(BaseAnimationForm* form, int) {
    // The form is used without a null check: each caller in Open tests its reference first.
    engine::RoutineHandle showing = StartRoutine(form->Show());
    co_await showing;
    Say("Closed");
}

engine::Routine FormsDev::ShowTutorials() {
    TutorialUIManager* tutorials = _tutorials.get();
    if (!tutorials) co_return;
    const TutorialKind kind = static_cast<TutorialKind>(_tutorial);
    // The kind was taken from the old value, so clicks run from 0 to 5 and then start over. The
    // counter moves on before the form is shown, whatever becomes of it.
    _tutorial = (_tutorial + 1) % 6;
    engine::RoutineHandle showing = StartRoutine(tutorials->ShowTutorialForm(kind));
    co_await showing;
    Say("Closed");
}

engine::Routine FormsDev::Loading() {
    // The cast gives null both when no indicator is found and when it is of another type; either
    // way the routine ends.
    auto* indicator = dynamic_cast<LoadingIndicator*>(engine::FindFirstObjectOfType<BaseLoadingIndicator>());
    if (!indicator) co_return;
    indicator->Show();
    engine::WaitForSecondsRealtime busy(2);
    co_await busy;
    indicator->Hide();
    Say("Busy for 2 s");
}

engine::Routine FormsDev::Menu() {
    AnimationMenu* menu = _menu.get();
    if (!menu) co_return;
    menu->Hide();
    engine::WaitForSecondsRealtime away(1);
    co_await away;
    // The menu may have gone during the second of waiting, so the reference is asked again and the
    // pointer taken earlier is not reused.
    if (!_menu) co_return;
    _menu->Show();
    Say("Menu hidden and shown");
}

}  // namespace morvella
