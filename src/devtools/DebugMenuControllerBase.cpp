/*
 * Passes a page's lock or unlock of the dialog to one canvas group, fetched anew on each call.
 */
#include "devtools/DebugMenuControllerBase.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(DebugMenuControllerBase);

void DebugMenuControllerBase::SetInteractable(bool interactable) {
    if (engine::CanvasGroup* group = _canvasGroup.get()) group->set_interactable(interactable);
}

}  // namespace morvella
