/*
 * Holds a few process-wide settings in one shared struct and passes the other requests on to the
 * engine, the log or the browser helper. A quit reaches the engine by two routes: Quit sets a flag
 * on the current engine, while a signal sets an atomic that Engine::quitRequested polls. The
 * atomic sits outside the struct so that the signal handler touches nothing but lock-free state.
 */
#include "engine/core/Application.h"

#include <atomic>
#include <csignal>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"

namespace engine {
namespace {

struct AppState {
    std::function<void()> quitHandler;
    int targetFrameRate = 60;
    bool logForcedOn = false;
    bool headless = false;
    bool runInBackground = false;
};

// The struct is built on the first call, so this also works from another file's static
// initializer.
AppState& State() {
    static AppState state;
    return state;
}

std::atomic<bool> g_terminationRequested{false};
// A lock here could deadlock if the signal interrupted the thread holding it.
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void OnTerminationSignal(int) {
    g_terminationRequested.store(true);
}

}  // namespace

void Application::Quit() {
    if (State().quitHandler) {
        State().quitHandler();
        return;
    }
    // Engine::Current aborts when no engine runs, so without one the request is dropped.
    if (Engine::Exists()) Engine::Current().RequestQuit();
}

void Application::SetQuitHandlerForTesting(std::function<void()> handler) {
    State().quitHandler = std::move(handler);
}

void Application::HandleTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = &OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Restartable system calls interrupted by the signal carry on instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool Application::terminationRequested() {
    return g_terminationRequested.load();
}

void Application::ClearTerminationRequest() {
    g_terminationRequested.store(false);
}

bool Application::OpenURL(std::string_view url, std::string_view storeScheme) {
    if (storeScheme.empty()) return Browser::TryOpenUrl(url);
    return Browser::TryOpenUrl(url, {storeScheme});
}

std::string Application::version() {
    return MORVELLA_VERSION;
}

std::string Application::platform() {
    return "Linux";
}

int Application::targetFrameRate() {
    return State().targetFrameRate;
}

void Application::set_targetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond;
}

bool Application::logEnabled() {
    return Log::IsEnabled();
}

void Application::set_logEnabled(bool enabled) {
    // While the log is forced on, passing false leaves it on.
    Log::SetEnabled(enabled || State().logForcedOn);
}

void Application::set_logForcedOn(bool forced) {
    State().logForcedOn = forced;
    // Lifting the force does not switch the log off; that takes a later set_logEnabled(false).
    if (forced) Log::SetEnabled(true);
}

bool Application::isHeadless() {
    return State().headless;
}

void Application::set_isHeadless(bool headless) {
    State().headless = headless;
}

std::string Application::deviceModel() {
    return DeviceModelFrom("/sys/class/dmi/id/product_name");
}

std::string Application::DeviceModelFrom(const std::filesystem::path& productNameFile) {
    static constexpr const char* kFallback = "Linux Desktop";
    std::ifstream in(productNameFile);
    std::string line;
    if (!in || !std::getline(in, line)) return kFallback;
    const auto first = line.find_first_not_of(" \t\r");
    const auto last = line.find_last_not_of(" \t\r");
    // A blank line has no first character to keep, and substr would throw on npos. For " Box 7
    // \r", first is 1 and last is 5, which gives "Box 7".
    const std::string model =
        first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
    return model.empty() ? kFallback : model;
}

bool Application::runInBackground() {
    return State().runInBackground;
}

void Application::set_runInBackground(bool run) {
    State().runInBackground = run;
}

}  // namespace engine
