#pragma once
// The owner of a developer menu dialog as its pages see it: the dialog's UI group, whose
// interactable flag a page switches off while a request of it runs.
//
//   {"type": "DebugMenuControllerBase", "canvasGroup": "Dialog"}

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/ReflectIO.h"
#include "engine/ui/CanvasGroup.h"

namespace morvella {

class DebugMenuControllerBase : public engine::Component {
public:
    engine::CanvasGroup* GetMenuCanvasGroup() const { return _canvasGroup.get(); }
    /// Nothing without a group.
    void SetInteractable(bool interactable);

    void set_canvasGroup(engine::CanvasGroup* group) { _canvasGroup = group; }
    void Reflect(engine::Reflector& r) override { r("canvasGroup", _canvasGroup); }

private:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
};

}  // namespace morvella
