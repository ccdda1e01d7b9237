#pragma once
// The stage's tutorial panels, one per TutorialKind. Showing one that is missing, out of range
// or already showing ends at once; two different panels may show together.
//
//   {"type": "TutorialUIManager", "tutorialForms": ["./Move", "./Connection", ...]}

#include <vector>

#include "engine/routines/Routine.h"
#include "ui/TutorialKind.h"
#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class TutorialUIManager : public engine::Component {
public:
    /// Shows the kind's panel and waits until it has hidden.
    engine::Routine ShowTutorialForm(TutorialKind kind);
    /// The show running, none while idle.
    const engine::RoutineHandle& running() const { return _running; }

    void Reflect(engine::Reflector& r) override;

private:
    std::vector<engine::Ref<BaseAnimationForm>> _tutorialForms;
    engine::RoutineHandle _running;
};

}  // namespace morvella
