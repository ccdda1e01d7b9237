#pragma once
// Engine-private: builds objects from object descriptions (scene files, templates, clones).
//
//   {"name": "Chain", "tag": "Player", "layer": "Default", "active": true,
//    "position": [0, 2, 0], "rotation": 0, "scale": [1, 1, 1],
//    "components": [{"type": "MorvellaManager", "enabled": true, "_spacing": 0.4}],
//    "children": [...]}
//   {"template": "templates/Character", "name": "First", "position": [0, 5],
//    "overrides": {"PeltoCharacter": {"_id": 3}}}
//
// Wakes are held while building; the caller releases them and wakes the objects in order.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/ReflectIO.h"
#include "engine/scene/Scene.h"

namespace engine {

class SceneObject;
class Transform;
class Component;

class SceneReader {
public:
    explicit SceneReader(ReadContext& context) : _context(context) {}

    /// Builds one object tree; `parentPath` is its parent's path in the file ("" for roots).
    SceneObject* Build(const nlohmann::json& description, Transform* parent, Scene scene,
                       const std::string& parentPath = "");
    /// Resolves references and tells the components they have been read.
    void Finish();
    /// Every object built, in file order.
    const std::vector<SceneObject*>& created() const { return _created; }

    /// Wakes (and enables) the objects in file order; called with wakes no longer held.
    static void Wake(const std::vector<SceneObject*>& objects);

private:
    /// `path` is the object's path in the file, which key paths start with.
    void ReadComponent(const nlohmann::json& description, SceneObject& object, const std::string& path);
    void ApplyPlacement(const nlohmann::json& description, SceneObject& object);

    ReadContext& _context;
    std::vector<SceneObject*> _created;
    std::vector<Component*> _components;
};

}  // namespace engine
