/*
 * Supplies the bundle loader with platform folder names, settings, a scene check and log output.
 * One process-wide platform value drives the naming: GetPlatformName reads it and maps it to a
 * folder name, and set_runningPlatform replaces it for later calls. The settings record lives in
 * ABLState and is loaded again at each request, so GetABLSettings does work on every call.
 */
#include "startup/bundles/ABLUtility.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "startup/bundles/ABLRuntimeSettings.h"
#include "startup/bundles/ABLState.h"

namespace morvella::ABL {
namespace {

const engine::Logger log{"abl"};

// The value is worked out at the first call and then kept. Returning a reference lets
// set_runningPlatform overwrite it: after a set to Android, GetPlatformName() gives "Android"
// whatever the host is.
RuntimePlatform& RunningPlatform() {
    static RuntimePlatform platform =
        engine::Application::platform() == "Linux" ? RuntimePlatform::LinuxPlayer : RuntimePlatform::Editor;
    return platform;
}

}  // namespace

std::shared_ptr<IABLSettings> ABLUtility::GetABLSettings() {
    auto& settings = ABLState::Current().settings;
    // The load runs before the return, so the caller's pointer is taken after the record was
    // refreshed.
    ABLRuntimeSettings::LoadSettings_Runtime(settings);
    return settings;
}

RuntimePlatform ABLUtility::runningPlatform() {
    return RunningPlatform();
}

void ABLUtility::set_runningPlatform(RuntimePlatform platform) {
    RunningPlatform() = platform;
}

std::string ABLUtility::GetPlatformName() {
    return GetPlatformForAssetBundle(runningPlatform());
}

std::string ABLUtility::GetPlatformName(RuntimePlatform, bool) {
    return GetPlatformName();
}

std::string ABLUtility::GetPlatformForAssetBundle(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::LinuxPlayer:
            return PLT_NAME_LINUX;
        case RuntimePlatform::OSXPlayer:
            return PLT_NAME_OSX;
        case RuntimePlatform::WindowsPlayer:
            return PLT_NAME_WINDOWS;
        case RuntimePlatform::IPhonePlayer:
            return PLT_NAME_IOS;
        case RuntimePlatform::Android:
            return PLT_NAME_ANDROID;
        case RuntimePlatform::PS4:
            return PLT_NAME_PS4;
        case RuntimePlatform::XboxOne:
            return PLT_NAME_XBOX_ONE;
        case RuntimePlatform::Switch:
            return PLT_NAME_SWITCH;
        // Editor leaves the switch for the empty string, as does a value outside the enum.
        case RuntimePlatform::Editor:
            break;
    }
    return {};
}

std::string ABLUtility::GetPlatformForAssetBundle(SimulationPlatform platform) {
    switch (platform) {
        case SimulationPlatform::Android:
            return PLT_NAME_ANDROID;
        case SimulationPlatform::iOS:
            return PLT_NAME_IOS;
        case SimulationPlatform::Windows:
            return PLT_NAME_WINDOWS;
        case SimulationPlatform::OSX:
            return PLT_NAME_OSX;
        case SimulationPlatform::Switch:
            return PLT_NAME_SWITCH;
        case SimulationPlatform::PS4:
            return PLT_NAME_PS4;
        case SimulationPlatform::XboxOne:
            return PLT_NAME_XBOX_ONE;
    }
    return {};
}

bool ABLUtility::IsValidScene(std::string_view sceneName) {
    return engine::SceneManager::GetSceneByName(sceneName).IsValid();
}

void ABLUtility::Log(std::string_view text, LogLevel level) {
    // The text is passed as an argument of "{}" at each level, so braces inside a bundle name or
    // an error are not read as format fields. Common and unlisted values share the default branch.
    switch (level) {
        case LogLevel::Warning:
            log.Warning("{}", text);
            break;
        case LogLevel::Error:
            log.Error("{}", text);
            break;
        default:
            log.Info("{}", text);
            break;
    }
}

}  // namespace morvella::ABL
