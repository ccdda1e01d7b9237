/*
 * Covers the screen with a black rectangle for as long as the component is enabled. OnEnable and
 * OnDisable add and remove it as a screen drawer, and the graphics system then calls DrawScreen,
 * which reads the screen size anew each time and so follows a resize.
 */
#include "startup/FadeSceneTransitionController.h"

#include "engine/render/DrawContext.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseSceneTransitionController);
MV_REGISTER_COMPONENT(FadeSceneTransitionController);

void FadeSceneTransitionController::Reflect(engine::Reflector& r) {
    r("guiColor", guiColor);
}

void FadeSceneTransitionController::OnEnable() {
    engine::Graphics::AddScreenDrawer(this);
}

void FadeSceneTransitionController::OnDisable() {
    engine::Graphics::RemoveScreenDrawer(this);
}

void FadeSceneTransitionController::DrawScreen(engine::DrawContext& context) {
    // Only the alpha of guiColor counts: a red with alpha 0.5 still draws as half-transparent
    // black.
    engine::Color tint{0, 0, 0, guiColor.a};
    context.FillRect(
        {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())},
        tint);
}

}  // namespace morvella
