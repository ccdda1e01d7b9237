/*
 * Applies two application-wide settings once, when the component starts; nothing here restores
 * them when it goes away.
 */
#include "startup/GlobalSceneSetUp.h"

#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(GlobalSceneSetUp);

void GlobalSceneSetUp::Start() {
    engine::Application::set_logEnabled(false);
    engine::Application::set_targetFrameRate(kTargetFrameRate);
}

}  // namespace morvella
