/*
 * Turns a tap into a return to the title, at once or after a question. Start hooks the tap button
 * and an observer whose enabling sets a flag. OnClick reads that flag to choose between leaving
 * directly and the AskToLeave routine, and both ways end in GoToTitle.
 */
#include "ui/CreditSceneManager.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "startup/SelectiveSceneLoader.h"

namespace morvella {

MV_REGISTER_COMPONENT(CreditSceneManager);

void CreditSceneManager::Reflect(engine::Reflector& r) {
    r("_director", _director)("_directionEndObserver", _directionEndObserver)(
        "_clickDetector", _clickDetector)("_pauseForm", _pauseForm);
}

void CreditSceneManager::Start() {
    MVGlobalExtensions::E_AddClickListener(_clickDetector.get(), this, &CreditSceneManager::OnClick);
    if (ActivationObserver* observer = _directionEndObserver.get()) {
        // An id of 0 stands for no listener; a repeated Start drops the earlier one first, so the
        // two don't pile up.
        if (_endListener) observer->onEnabled().RemoveListener(_endListener);
        engine::Ref<CreditSceneManager> self(this);
        // Captures a Ref instead of `this`, so an event fired after the manager is gone finds
        // null.
        _endListener = observer->onEnabled().AddListener([self] {
            if (CreditSceneManager* manager = self.get()) manager->_directionFinished = true;
        });
    }
}

void CreditSceneManager::OnDestroy() {
    if (ActivationObserver* observer = _directionEndObserver.get(); observer && _endListener)
        observer->onEnabled().RemoveListener(_endListener);
}

void CreditSceneManager::GoToTitle() {
    if (SelectiveSceneLoader* loader = SelectiveSceneLoader::instance()) loader->TransitScene("Title");
}

void CreditSceneManager::OnClick() {
    if (_directionFinished) {
        GoToTitle();
        return;
    }
    ConditionForm* form = _pauseForm.get();
    if (!form || form->isInProgress()) return;
    StartRoutine(AskToLeave());
}

engine::Routine CreditSceneManager::AskToLeave() {
    ConditionForm* form = _pauseForm.get();
    if (!form) co_return;
    engine::RoutineHandle waiting = StartRoutine(form->Show());
    co_await waiting;
    // Fetched again because the form may have been destroyed during the wait.
    if ((form = _pauseForm.get()) != nullptr && form->result() == FormResult::Yes) GoToTitle();
}

}  // namespace morvella
