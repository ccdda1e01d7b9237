/*
 * Forwards static calls to the render module; blits, drawer registration and picture requests do
 * nothing until an engine exists.
 */
#include "engine/render/Graphics.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"

namespace engine {

void Graphics::Blit(Texture& source, RenderTexture* destination, const Material* material) {
    if (Engine::Exists()) RenderModule::Get().Blit(source, destination, material);
}

void Graphics::AddScreenDrawer(IScreenDrawer* drawer) {
    if (Engine::Exists()) RenderModule::Get().AddScreenDrawer(drawer);
}

// Goes by the current module, not the engine, so removing a drawer when there is no module does
// nothing.
void Graphics::RemoveScreenDrawer(IScreenDrawer* drawer) {
    if (RenderModule* module = RenderModule::Current()) module->RemoveScreenDrawer(drawer);
}

RenderStats Graphics::lastFrameStats() {
    RenderModule* module = RenderModule::Current();
    return module ? module->stats() : RenderStats{};
}

void Graphics::RequestPicture() {
    if (Engine::Exists()) RenderModule::Get().RequestPicture();
}

}  // namespace engine
