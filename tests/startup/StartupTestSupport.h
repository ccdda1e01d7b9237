#pragma once
// Shared set-up of the start-up tests: a harness on tests/assets/startup with frames of 1/8 s,
// the packaged asset folder pointed there, and a timeline of what a scene change does.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/scene/Scene.h"
#include "startup/SelectiveSceneLoader.h"
#include "startup/bundles/ABLUtility.h"
#include "support/Harness.h"
#include "support/Spy.h"

namespace morvella::testing {

inline const std::string kStartupAssets = MORVELLA_TEST_ASSETS "/startup";

class StartupTest : public ::testing::Test {
protected:
    StartupTest() : harness({.assetFolder = kStartupAssets, .frameSeconds = 1.0 / 8.0}) {
        Journal().clear();
        _assetFolder = engine::Files::AssetFolder();
        engine::Files::SetAssetFolder(kStartupAssets);
        _platform = ABL::ABLUtility::runningPlatform();
    }
    ~StartupTest() override {
        engine::Files::SetAssetFolder(_assetFolder);
        ABL::ABLUtility::set_runningPlatform(_platform);
    }

    /// "<object>.Awake" lines of the spies, in order.
    static std::vector<std::string> Woken() {
        std::vector<std::string> woken;
        for (const std::string& line : Journal())
            if (line.ends_with(".Awake")) woken.push_back(line.substr(0, line.size() - 6));
        return woken;
    }
    /// Names of the loaded scenes, in load order (the kept scene aside).
    static std::vector<std::string> LoadedScenes() {
        std::vector<std::string> names;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
            engine::Scene scene = engine::SceneManager::GetSceneAt(i);
            if (scene.isLoaded()) names.push_back(scene.name());
        }
        return names;
    }
    static float Alpha() {
        SelectiveSceneLoader* loader = SelectiveSceneLoader::instance();
        return loader->transition()->transitionGroup()->alpha();
    }

    Harness harness;

private:
    std::filesystem::path _assetFolder;
    ABL::RuntimePlatform _platform;
};

/// Writes down, frame by frame, what scene changes do: their events, the scenes loaded,
/// unloaded and made active, and the overlay's alpha at the end of each frame.
class Timeline {
public:
    Timeline() {
        _loaded = engine::SceneManager::AddSceneLoaded([this](engine::Scene s, engine::LoadSceneMode) {
            _names[s.handle()] = s.name();
            Note("load " + s.name());
        });
        _unloaded = engine::SceneManager::AddSceneUnloaded(
            [this](engine::Scene s) { Note("unload " + _names[s.handle()]); });
        _active = engine::SceneManager::AddActiveSceneChanged(
            [this](engine::Scene, engine::Scene next) { Note("active " + next.name()); });
    }
    ~Timeline() {
        engine::SceneManager::RemoveSceneLoaded(_loaded);
        engine::SceneManager::RemoveSceneUnloaded(_unloaded);
        engine::SceneManager::RemoveActiveSceneChanged(_active);
    }
    /// Hears the service's and its fader's events.
    void Listen(SelectiveSceneLoader& loader) {
        _loader = &loader;
        loader.onBeginTransition().AddListener([this](const std::string& name) { Note("begin " + name); });
        loader.onEndTransition().AddListener([this](const std::string& name) { Note("end " + name); });
        loader.transition()->EventFinishFadeOut().AddListener([this] { Note("faded out"); });
        loader.transition()->EventFinishFadeIn().AddListener([this] { Note("faded in"); });
    }
    void Note(const std::string& what) {
        events.push_back(what);
        SelectiveSceneLoader* loader = _loader.get();
        alphaAtEvent.push_back(
            loader && loader->transition() ? loader->transition()->transitionGroup()->alpha() : -1);
    }
    void Clear() {
        events.clear();
        alphaAtEvent.clear();
    }

    std::vector<std::string> events;
    /// The overlay's alpha when each event happened (-1 before listening).
    std::vector<float> alphaAtEvent;

private:
    engine::Ref<SelectiveSceneLoader> _loader;
    std::map<int, std::string> _names;
    int _loaded = 0;
    int _unloaded = 0;
    int _active = 0;
};

}  // namespace morvella::testing
