#include "engine/core/Application.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"

namespace engine {
namespace {

struct AppState {
    int targetFrameRate = 60;
    bool logForcedOn = false;
    bool headless = false;
};

AppState& State() {
    static AppState state;
    return state;
}

}  // namespace

void Application::Quit() {
    if (Engine::Exists()) Engine::Current().RequestQuit();
}

bool Application::OpenURL(std::string_view url, std::string_view storeScheme) {
    if (storeScheme.empty()) return Browser::TryOpenUrl(url);
    return Browser::TryOpenUrl(url, {storeScheme});
}

std::string Application::version() { return MORVELLA_VERSION; }

std::string Application::platform() { return "Linux"; }

int Application::targetFrameRate() { return State().targetFrameRate; }

void Application::set_targetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }

bool Application::logEnabled() { return Log::IsEnabled(); }

void Application::set_logEnabled(bool enabled) { Log::SetEnabled(enabled || State().logForcedOn); }

void Application::set_logForcedOn(bool forced) {
    State().logForcedOn = forced;
    if (forced) Log::SetEnabled(true);
}

bool Application::isHeadless() { return State().headless; }

void Application::set_isHeadless(bool headless) { State().headless = headless; }

}  // namespace engine
