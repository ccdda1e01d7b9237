#pragma once
// The forms' development scene (`--scene FormsDev`): a button per form and widget opens it
// with sample texts, and the status line tells what the last form answered. The global
// dialogs come from the global scene's holder; the rest sit in the scene.
//
//   {"type": "FormsDev", "_status": "./Status", "_subtitle": "./Subtitle", "_camera": "Main Camera", ...}
//   button: "_onClick": [{"target": "Canvas", "method": "Open", "argument": "condition"}]

#include <string>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "ui/AnimationMenu.h"
#include "ui/FlowTextUIPool.h"
#include "ui/HandArrowController.h"
#include "ui/LoadingIndicator.h"
#include "ui/MVTransition.h"
#include "ui/MVTransitionCamera.h"
#include "ui/TutorialUIManager.h"
#include "ui/forms/CreditsForm.h"
#include "ui/forms/SequenceTextForm.h"
#include "ui/forms/StatisticsForm.h"
#include "ui/forms/SubtitleForm.h"

namespace morvella {

class FormsDev : public engine::Component {
public:
    /// Opens what `what` names: "condition", "notification", "name", "textArea", "subtitle",
    /// "tutorial", "pages", "hand", "loading", "menu", "fade", "flowText", "camera", "credits",
    /// "statistics".
    void Open(const std::string& what);

    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine ShowGlobal(int which);
    engine::Routine ShowLocal(BaseAnimationForm* form, int which);
    engine::Routine ShowTutorials();
    engine::Routine Loading();
    engine::Routine Menu();
    void Say(const std::string& text);

    engine::Ref<engine::Text> _status;
    engine::Ref<SubtitleForm> _subtitle;
    engine::Ref<TutorialUIManager> _tutorials;
    engine::Ref<SequenceTextForm> _pages;
    engine::Ref<HandArrowController> _hand;
    engine::Ref<AnimationMenu> _menu;
    engine::Ref<MVTransition> _transition;
    engine::Ref<FlowTextUIPool> _flowTexts;
    engine::Ref<MVTransitionCamera> _camera;
    engine::Ref<CreditsForm> _credits;
    engine::Ref<StatisticsForm> _statistics;
    int _chapter = 0;
    int _tutorial = 0;
};

}  // namespace morvella
