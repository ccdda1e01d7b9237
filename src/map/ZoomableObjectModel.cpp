/*
 * Connects the camera's stream of zoom levels to a broadcaster; without a controller at wake no
 * connection is made.
 */
#include "map/ZoomableObjectModel.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(ZoomableObjectModel);

void ZoomableObjectModel::Reflect(engine::Reflector& r) {
    r("controller", _controller)("broadcaster", _broadcaster);
}

void ZoomableObjectModel::Awake() {
    BaseMapCameraController* controller = _controller.get();
    if (!controller) return;
    controller->GetZoomLevelObservable()
        .Subscribe([this](float level) {
            // The broadcaster is looked up at each level, so a missing one just lets that level
            // pass.
            if (BaseZoomLevelBroadcaster* broadcaster = _broadcaster.get()) broadcaster->SetZoomLevel(level);
        })
        .AddTo(this);
}

}  // namespace morvella
