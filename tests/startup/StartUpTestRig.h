#pragma once
// Scripted stand-ins for the neighbours the start-up calls (dialogs, network check, statistics
// store, analytics) and the rig that boots the game's own content with them: the stand-ins are
// added to "GlobalScene" when "StartUp" loads, so they are the instances start-up finds.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "core/localization/TMPLocalizedText.h"
#include "core/save/SaveDataStream.h"
#include "engine/core/DateTime.h"
#include "engine/platform/Files.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "online/BaseAnalyticsHelper.h"
#include "online/BaseNotificationStatDataStore.h"
#include "online/BasePlayFabHelper.h"
#include "startup/AnimationSplashScreen.h"
#include "startup/SceneBooter.h"
#include "startup/SelectiveSceneLoader.h"
#include "support/Harness.h"
#include "ui/forms/BaseGeneralFormProvider.h"

namespace morvella::testing {

/// What the stand-ins saw, in order: "condition <content key>", "notification <content key>",
/// "network", "stats", "event <name>".
std::vector<std::string>& Calls();

/// Answers its showings from a queue (Yes when it runs out); records the content key it shows.
class ScriptedConditionForm : public BaseConditionForm {
public:
    static std::deque<FormResult>& Answers();
    engine::Routine Show() override;
    FormResult result() const override { return _result; }
    const TitleAndContentLabel& labels() const override { return _labels; }

protected:
    void Awake() override;

private:
    TitleAndContentLabel _labels;
    FormResult _result = FormResult::Yes;
};

class ScriptedNotificationForm : public BaseNotificationForm {
public:
    engine::Routine Show() override;
    const TitleAndContentLabel& labels() const override { return _labels; }

protected:
    void Awake() override;

private:
    TitleAndContentLabel _labels;
};

class ScriptedFormProvider : public BaseGeneralFormProvider {
public:
    BaseConditionForm* GetConditionForm() const override { return _condition.get(); }
    BaseNotificationForm* GetNotificationForm() const override { return _notification.get(); }
    engine::Ref<ScriptedConditionForm> _condition;
    engine::Ref<ScriptedNotificationForm> _notification;
};

class ScriptedPlayFabHelper : public BasePlayFabHelper {
public:
    /// Whether the network answers (false: the player declined the retry).
    static bool& NetworkAnswers();
    engine::Routine ProcessCheckNetworkConnection(const NetworkCallback& callback) override;
};

class ScriptedStatDataStore : public BaseNotificationStatDataStore {
public:
    engine::Routine InitializeStats() override;
};

class RecordingAnalytics : public BaseAnalyticsHelper {
public:
    void SendEvent(const std::string& name, const nlohmann::ordered_json& parameters) override;
    static std::vector<nlohmann::ordered_json>& Parameters();
};

/// One run of the game from "BootScene" on its own assets, in a data folder that outlives
/// the run (so a second run is a later start).
class GameRun {
public:
    struct Neighbours {
        /// Scripted dialogs; off, a holder with none wins over the global scene's.
        bool dialogs = true;
        /// The global scene's own dialogs, answered by taps (`dialogs` is then ignored).
        bool realDialogs = false;
        bool online = true;
    };
    GameRun(const std::filesystem::path& dataFolder, Neighbours neighbours);
    ~GameRun();

    /// Steps until `done()` or the loop stopped (quit); answers whether `done()` held.
    template <class F>
    bool RunUntil(F done, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (harness.engine().quitRequested()) return false;
            harness.Step(1);
            if (engine::FindFirstObjectOfType<AnimationSplashScreen>()) sawSplash = true;
        }
        return done();
    }
    /// The active scene, once no change runs.
    std::string SettledScene() const;
    bool IsSettledOn(const std::string& scene) const { return SettledScene() == scene; }

    Harness harness;
    /// A splash screen was shown during RunUntil.
    bool sawSplash = false;

private:
    int _loaded = 0;
    std::filesystem::path _assetFolder;
};

}  // namespace morvella::testing
