#pragma once
// Templates: an object tree kept as data (assets/templates/<Name>.json, the same object
// description as in scene files) and instantiated at run time; and clones of live objects.
// References inside an instance or clone point into it; references outside stay.

#include <concepts>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Math.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

namespace engine {

class SceneObject;
class Transform;

class Template final : public Asset {
public:
    Template() = default;
    explicit Template(nlohmann::json description) : _description(std::move(description)) {}
    const nlohmann::json& description() const { return _description; }
    /// The root object's name in the file.
    std::string rootName() const;

    /// Keeps the object description; a "type" key names the asset kind, not part of it.
    void Read(const nlohmann::json& json, ReadContext&) override;

    /// Reads the first component of type T in the tree onto `target`, as an instance would
    /// have it: the root's components, then its children's in file order, through instances
    /// of other templates and derived templates with their overrides. Nothing is created.
    /// False when the tree holds no such component.
    template <class T>
    requires std::derived_from<T, Component>
    bool TryReadComponent(T& target) const { return TryReadComponent(typeid(T), target); }
    bool TryReadComponent(const std::type_info& type, Component& target) const;

private:
    nlohmann::json _description;
};

/// A new instance of `source` under `parent` (a root of the active scene when null),
/// woken at once when active. Returns nullptr (and logs) for a null template.
SceneObject* Instantiate(const std::shared_ptr<Template>& source, Transform* parent = nullptr);
SceneObject* Instantiate(const std::shared_ptr<Template>& source, Vector3 position, float rotationDegrees,
                         Transform* parent = nullptr);
/// A clone of a live object and its children, named "<name>(Clone)".
SceneObject* Instantiate(SceneObject* original, Transform* parent = nullptr);
SceneObject* Instantiate(SceneObject* original, Vector3 position, float rotationDegrees,
                         Transform* parent = nullptr);

/// Writes a live object (and children) as an object description; references as {"$ref": id}.
nlohmann::json WriteObject(SceneObject& object);

}  // namespace engine
