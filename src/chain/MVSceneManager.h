#pragma once
// The in-scene scene switch of the older world: named MVScene areas, of which one is current.
// Changing to another name leaves the current area and enters the new one; the manager enters
// `initSceneName` when it wakes.

#include <string>
#include <vector>

#include "chain/MVScene.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

class MVSceneManager : public engine::Component {
public:
    struct Record {
        std::string name;
        engine::Ref<MVScene> scene;
        void Reflect(engine::Reflector& r) { r("name", name)("scene", scene); }
    };

    const std::vector<Record>& records() const { return _records; }
    const std::string& initSceneName() const { return _initSceneName; }
    /// Always empty: nothing adds to it.
    const std::vector<Record>& loadedScenes() const { return _loadedScenes; }
    /// The area entered last (kept after leaving it); null once destroyed.
    MVScene* currentScene() const { return _currentScene.get(); }
    /// Its name; empty after leaving without entering another.
    const std::string& currentSceneName() const { return _currentSceneName; }

    /// Nothing for a loaded name; an empty name leaves the current area; the current name
    /// re-enters it only with `canReenterScene`; an unknown name logs a warning and changes
    /// nothing; a record without an area leaves the current one, which stays current by name.
    void ChangeScene(const std::string& name, bool canReenterScene);
    bool IsLoaded(const std::string& name) const;
    /// The first record of that name, or null.
    const Record* GetSceneRecord(const std::string& name) const;
    void ExitCurrentScene();
    void ReenterCurrentScene();

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    std::vector<Record> _records;
    std::string _initSceneName;
    std::vector<Record> _loadedScenes;
    engine::Ref<MVScene> _currentScene;
    std::string _currentSceneName;
};

}  // namespace morvella
