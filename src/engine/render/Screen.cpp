/*
 * Answers questions about the screen from the open display, or from the stored options while there
 * is none. The queries go through RenderModule::Current, so asking for a size never opens a
 * display; Open does that, and only with an engine running.
 */
#include "engine/render/Screen.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"

namespace engine {
namespace {

DisplayOptions& Options() {
    static DisplayOptions options;
    return options;
}

}  // namespace

void Screen::Configure(const DisplayOptions& options) {
    Options() = options;
    if (RenderModule* module = RenderModule::Current()) module->Reconfigure(options);
}

const DisplayOptions& Screen::options() {
    return Options();
}

int Screen::width() {
    RenderModule* module = RenderModule::Current();
    return module ? module->display().width() : std::max(1, Options().width);
}

int Screen::height() {
    RenderModule* module = RenderModule::Current();
    return module ? module->display().height() : std::max(1, Options().height);
}

void Screen::Open() {
    if (Engine::Exists()) RenderModule::Get();
}

bool Screen::isWindowed() {
    RenderModule* module = RenderModule::Current();
    return module && module->display().windowed();
}

Vector2 Screen::WindowToScreenPoint(Vector2 windowPixels) {
    RenderModule* module = RenderModule::Current();
    if (module) return module->display().WindowToScreen(windowPixels);
    // Flips y to count from the bottom, unscaled: at height 960, window y 100 becomes 860.
    return {windowPixels.x, height() - windowPixels.y};
}

}  // namespace engine
