/*
 * Uses a TutorialKind as the index of its panel and runs that panel's Show as a routine, which the
 * caller waits for.
 */
#include "ui/TutorialUIManager.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(TutorialUIManager);

void TutorialUIManager::Reflect(engine::Reflector& r) {
    r("tutorialForms", _tutorialForms);
}

engine::Routine TutorialUIManager::ShowTutorialForm(TutorialKind kind) {
    const int index = static_cast<int>(kind);
    // With three panels in the list, Boost (3) is out of range and ends here.
    if (index < 0 || index >= static_cast<int>(_tutorialForms.size())) co_return;
    BaseAnimationForm* form = _tutorialForms[static_cast<std::size_t>(index)].get();
    if (!form || form->isInProgress()) co_return;
    _running = StartRoutine(form->Show());
    // Waits on its own copy, because showing another panel meanwhile replaces _running.
    engine::RoutineHandle showing = _running;
    co_await showing;
    _running = {};
}

}  // namespace morvella
