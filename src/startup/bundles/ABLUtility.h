#pragma once
// The bundle loader's static helpers: the run-time settings, the platform folder names under
// which bundles are kept, the scene check and the levelled log.

#include <memory>
#include <string>
#include <string_view>

namespace morvella::ABL {

class IABLSettings;

enum class SimulationPlatform {
    Android = 0,
    iOS = 1,
    Windows = 2,
    OSX = 3,
    Switch = 4,
    PS4 = 5,
    XboxOne = 6
};

/// The platform the program runs on; `Editor` stands for any platform without a bundle folder.
enum class RuntimePlatform {
    LinuxPlayer,
    Android,
    IPhonePlayer,
    WindowsPlayer,
    OSXPlayer,
    PS4,
    XboxOne,
    Switch,
    Editor
};

enum class LogLevel { Common = 0, Warning = 1, Error = 2 };

class ABLUtility {
public:
    static constexpr const char* PLT_NAME_LINUX = "Linux";
    static constexpr const char* PLT_NAME_ANDROID = "Android";
    static constexpr const char* PLT_NAME_IOS = "iOS";
    static constexpr const char* PLT_NAME_WINDOWS = "Windows";
    static constexpr const char* PLT_NAME_OSX = "OSX";
    static constexpr const char* PLT_NAME_SWITCH = "Switch";
    static constexpr const char* PLT_NAME_PS4 = "PS4";
    static constexpr const char* PLT_NAME_XBOX_ONE = "XboxOne";
    static constexpr const char* REPORT_NAME = "Report";

    /// Loads the run-time settings file over the one settings record and returns it.
    static std::shared_ptr<IABLSettings> GetABLSettings();

    /// LinuxPlayer for this program; settable so other platforms' addresses can be checked.
    static RuntimePlatform runningPlatform();
    static void set_runningPlatform(RuntimePlatform platform);

    /// The running platform's bundle folder name; "" for a platform without one.
    static std::string GetPlatformName();
    /// The same as GetPlatformName(); the arguments are not consulted.
    static std::string GetPlatformName(RuntimePlatform platform, bool useBuildTarget);
    static std::string GetPlatformForAssetBundle(RuntimePlatform platform);
    static std::string GetPlatformForAssetBundle(SimulationPlatform platform);

    /// Whether a scene of that name is loaded or loading.
    static bool IsValidScene(std::string_view sceneName);
    static void Log(std::string_view text, LogLevel level);
};

}  // namespace morvella::ABL
