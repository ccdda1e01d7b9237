/*
 * Gives each debug-menu test a fresh harness and a main settings object assembled in memory.
 * `Install` builds waypoints, route and debug settings, stores them as assets under test paths and
 * ties them together in the settings it makes main; the constructor runs it once with an empty
 * route and the switch off, and a test may run it again. The main settings and the run option are
 * global, so the destructor clears both. The other helpers reach the cached record, compare it
 * with the file, and build or fill components without loading a scene.
 */
#pragma once
// What the debug-menu tests share: a harness on the game's assets with a private data folder,
// game settings holding a route made for the test and the developer switches, a camera
// controller that records its control switch, and a helper that makes controls.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "core/settings/UserDebugSettings.h"
#include "engine/scene/Asset.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UI.h"
#include "map/BaseMapCameraController.h"
#include "map/MapWaypointDataList.h"
#include "support/Harness.h"
#include "ui/TMPTextAreaSizeFitter.h"

namespace morvella::testing {

class RecordingCameraController : public BaseMapCameraController {
public:
    // Does not pass the call on to the base, so its one effect is the entry in the list: false
    // when control is taken away, true when it is given back.
    void SetControllable(bool controllable) override { calls.push_back(controllable); }
    std::vector<bool> calls;
};

class DebugMenuTest : public ::testing::Test {
public:
    using Entry = std::tuple<const char*, WaypointType, bool>;

protected:
    // `harness` is declared last but, as a member, is still built before this body runs, so the
    // asset calls in `Install` find it ready.
    DebugMenuTest() { Install({}, false); }
    ~DebugMenuTest() override {
        MVGameSettings::set_main(nullptr);
        UserDebugSettings::set_debugMenuForRun(false);
    }

    /// Game settings with this route and the debug menu's switch.
    void Install(const std::vector<Entry>& entries, bool debugMenu) {
        // Has to come first: the paths below are the same in each call, and clearing later would
        // drop the assets just stored.
        engine::Assets::ClearCache();
        auto route = std::make_shared<MapWaypointDataList>();
        int n = 0;
        for (const auto& [id, type, enabled] : entries) {
            auto w = std::make_shared<MapWaypointData>();
            engine::ReadContext context("test waypoint");
            engine::ReadFields(
                nlohmann::json{{"_id", id}, {"_waypointType", static_cast<int>(type)}, {"_enabled", enabled}},
                *w, context);
            // The number keeps paths apart within one route: two entries become "waypoint0" and
            // "waypoint1", and the route refers to them by path in the order given.
            const std::string path = "test/debugmenu/waypoint" + std::to_string(n++);
            engine::Assets::Put(path, w);
            ReorderableObjectList::Item item;
            item.value = engine::AssetRef(path);
            route->list().items.push_back(item);
        }
        engine::Assets::Put("test/debugmenu/route", route);
        auto debug = std::make_shared<UserDebugSettings>();
        engine::ReadContext debugContext("test debug settings");
        engine::ReadFields(nlohmann::json{{"_enableDebugMenu", debugMenu}}, *debug, debugContext);
        engine::Assets::Put("test/debugmenu/debug", debug);
        auto settings = std::make_shared<MVGameSettings>();
        engine::ReadContext context("test settings");
        // Route and debug settings are named by the paths stored above, while the stat list is the
        // game's own asset.
        engine::ReadFields(nlohmann::json{{"_waypointDataList", "test/debugmenu/route"},
                                          {"_debugSettings", "test/debugmenu/debug"},
                                          {"_statSettingsList", "settings/online/StatSettingsList"}},
                           *settings, context);
        MVGameSettings::set_main(settings);
    }

    static std::shared_ptr<PlayerSaveData> Save() { return SaveDataStream::TryGetOrLoadPlayerSaveData(); }
    /// The record as the save file holds it.
    static std::shared_ptr<PlayerSaveData> FileRecord() {
        // Loading from the file must not cost the test its edited record, so the cached one is
        // fetched first and handed back afterwards. The file is read before that, so the result
        // shows what was saved earlier, without the pending edits.
        auto cached = Save();
        auto read = SaveDataStream::LoadPlayerSaveData();
        SaveDataStream::SavePlayerSaveData(cached, true);
        return read;
    }

    template <class T>
    T* Make(const std::string& name) {
        return engine::SceneObject::Create(name)->AddComponent<T>();
    }
    TMPTextAreaSizeFitter* Area(const std::string& name) {
        auto* text = Make<engine::Text>(name);
        auto* fitter = text->sceneObject()->AddComponent<TMPTextAreaSizeFitter>();
        fitter->set_target(text);
        return fitter;
    }
    // Raises the click event directly, with no pointer, screen position or event system involved.
    static void Click(engine::Button* button) { button->onClick().Invoke(); }
    /// Reads `fields` onto `component`, object paths naming the objects given.
    static void ReadWithRefs(const nlohmann::json& fields, engine::Component& component,
                             const std::vector<engine::SceneObject*>& objects) {
        engine::ReadContext context("test fields");
        // Keyed by the bare object name, so the names passed together must differ; with two alike,
        // the later object replaces the earlier.
        for (engine::SceneObject* object : objects) context.objectsByPath[object->name()] = object;
        engine::ReadFields(fields, component, context);
        // References to objects are put off while the fields are read, so without this call they
        // would stay unset.
        context.ResolveDeferred();
    }

    Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true}};
};

}  // namespace morvella::testing
