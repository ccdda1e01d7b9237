#pragma once
// Application services: quit, open an address, version, platform name, target frame rate,
// the log switch, whether the program runs headless, and the run-in-background flag.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Application {
public:
    /// Asks the frame loop to stop after this frame; components then hear OnApplicationQuit.
    /// Closing the window asks the same.
    static void Quit();
    /// Makes SIGTERM and SIGINT ask for the same quit as Quit() (the handler only sets a flag
    /// that the running engine reads).
    static void HandleTerminationSignals();
    /// Whether a termination signal has arrived since start (or the last clear).
    static bool terminationRequested();
    static void ClearTerminationRequest();
    /// Test hook: while set, Quit calls it instead of stopping the loop; null restores Quit.
    static void SetQuitHandlerForTesting(std::function<void()> handler);
    /// Hands an http(s) address (or one of `storeScheme`) to the desktop, never through a shell.
    static bool OpenURL(std::string_view url, std::string_view storeScheme = {});
    /// The program's version ("0.1.0").
    static std::string version();
    /// "Linux".
    static std::string platform();
    /// The machine's model: the DMI product name, else "Linux Desktop".
    static std::string deviceModel();
    /// The same read from `productNameFile` (the DMI file on this machine).
    static std::string DeviceModelFrom(const std::filesystem::path& productNameFile);
    static int targetFrameRate();
    static void set_targetFrameRate(int framesPerSecond);
    /// The engine's own log output.
    static bool logEnabled();
    static void set_logEnabled(bool enabled);
    /// `--verbose` keeps the log on whatever the game asks.
    static void set_logForcedOn(bool forced);
    static bool isHeadless();
    static void set_isHeadless(bool headless);
    /// Whether the program should keep running while its window is in the background. Only
    /// recorded: the desktop frame loop never pauses, so both values run alike. Default false.
    static bool runInBackground();
    static void set_runInBackground(bool run);
};

}  // namespace engine
