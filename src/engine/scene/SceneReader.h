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

/// Where a description read sits: inside instances of `templates` (outermost first, asset
/// paths), `depth` levels down. An instance of one of them again is a cycle.
struct SceneNesting {
    std::vector<std::string> templates;
    int depth = 0;
};

class SceneReader {
public:
    /// Objects nest at most this deep, counting through template instances; a deeper one is
    /// left out with an error (content nests a handful of levels).
    static constexpr int kMaxDepth = 100;

    using Nesting = SceneNesting;

    explicit SceneReader(ReadContext& context, Nesting nesting = {})
        : _context(context), _templates(std::move(nesting.templates)), _depth(nesting.depth) {}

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
    void ReadComponent(const nlohmann::json& description, SceneObject& object, const std::string& path,
                       size_t index);
    void ApplyPlacement(const nlohmann::json& description, SceneObject& object, const std::string& path);
    SceneObject* BuildInstance(const nlohmann::json& description, const std::string& templatePath,
                               Transform* parent, Scene scene, const std::string& parentPath);

    ReadContext& _context;
    std::vector<std::string> _templates;
    int _depth;
    std::vector<SceneObject*> _created;
    std::vector<Component*> _components;
};

}  // namespace engine
