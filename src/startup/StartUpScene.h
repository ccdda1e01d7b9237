#pragma once
// The start-up scene's sequence, once per load of "StartUp". With online services on: the
// analytics question on the first start, the network check, the remote version check when
// the network answered (an update may be offered, or forced: the store opens and the game
// quits), the statistics set-up. Then in every case: save, the "App Start" event, the splash
// screens in order, and the change to the title once the running change has ended.
//
//   {"type": "StartUpScene", "_nextSceneName": "Title", "_splashScreenParent": "Canvas",
//    "_splashScreens": [{"enable": true, "splashScreen": "templates/startup/SplashLogo"}]}

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

namespace morvella {

class StartUpScene : public engine::Component {
public:
    struct SplashScreenItem {
        bool enable = true;
        /// A template whose root (or a child) carries a BaseSplashScreen.
        std::shared_ptr<engine::Template> splashScreen;

        void Reflect(engine::Reflector& r) { r("enable", enable)("splashScreen", splashScreen); }
    };

    /// The version check: the remote settings once loaded, then an offered or forced update.
    engine::Routine CheckUpdate();
    /// The offered update, at most once per reminder interval.
    engine::Routine SoftUpdates();
    /// The forced update: a notice, the store, quit.
    engine::Routine HardUpdate();
    /// The analytics question of the first start.
    engine::Routine PrivacySettings();
    engine::Routine ShowSplashScreen();
    /// Logs the names of the player's statistics the backend keeps (nothing calls it).
    engine::Routine TestGetPlayerStat();
    /// Opens the store address of the remote settings; only an https:// address is opened.
    void RedirectStore();

    /// Whether the store address may be handed to the system: https:// with a host.
    static bool IsStoreAddressAllowed(std::string_view url);

    const std::vector<SplashScreenItem>& splashScreens() const { return _splashScreens; }
    void set_splashScreens(std::vector<SplashScreenItem> items) { _splashScreens = std::move(items); }

    /// The sequence is running.
    bool isRunning() const { return _startUpRoutine.IsRunning(); }
    /// An update quit the application; the sequence ended there.
    bool hasQuit() const { return _hasQuit; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartUpRoutine();
    /// The network check through the backend's wrapper; none counts as no answer.
    engine::Routine CheckNetwork();
    /// Waits for a set-up the store runs itself, else runs one.
    engine::Routine SetUpStatistics();
    void Quit();

    std::string _nextSceneName = "Title";
    engine::Ref<engine::Transform> _splashScreenParent;
    std::vector<SplashScreenItem> _splashScreens;
    engine::RoutineHandle _startUpRoutine;
    bool _networkAnswered = false;
    bool _hasQuit = false;
};

}  // namespace morvella
