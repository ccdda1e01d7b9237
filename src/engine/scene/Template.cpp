#include "engine/scene/Template.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneReader.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

const Logger log{"scene"};

SceneObject* BuildAndWake(const nlohmann::json& description, const std::string& file, Transform* parent,
                          const Vector3* position, const float* rotation) {
    ObjectStore& store = Engine::Current().objects();
    Scene scene = parent ? parent->sceneObject()->scene() : SceneManager::GetActiveScene();
    ReadContext context(file);
    SceneReader reader(context);
    store.HoldWakes();
    SceneObject* root = reader.Build(description, parent, scene);
    if (root) {
        if (position) root->transform().set_position(*position);
        if (rotation) root->transform().set_rotation(*rotation);
    }
    reader.Finish();
    store.ReleaseWakes();
    SceneReader::Wake(reader.created());
    return root;
}

SceneObject* FromTemplate(const std::shared_ptr<Template>& source, Transform* parent, const Vector3* position,
                          const float* rotation) {
    if (!source) {
        log.Error("cannot instantiate a missing template");
        return nullptr;
    }
    return BuildAndWake(source->description(), Assets::FullPath(source->assetPath()), parent, position,
                        rotation);
}

SceneObject* Clone(SceneObject* original, Transform* parent, const Vector3* position, const float* rotation) {
    if (!original) {
        log.Error("cannot clone a missing object");
        return nullptr;
    }
    nlohmann::json description = WriteObject(*original);
    description["name"] = original->name() + "(Clone)";
    if (!position) {
        // A clone keeps the original's world placement.
        Vector3 p = original->transform().position();
        float r = original->transform().rotation();
        return BuildAndWake(description, "clone of " + original->name(), parent, &p, &r);
    }
    return BuildAndWake(description, "clone of " + original->name(), parent, position, rotation);
}

}  // namespace

// A template file may say "type": "Template", so generic asset references can name it.
MV_REGISTER_ASSET(Template);

void Template::Read(const nlohmann::json& json, ReadContext&) {
    _description = json;
    if (_description.is_object()) _description.erase("type");
}

SceneObject* Instantiate(const std::shared_ptr<Template>& source, Transform* parent) {
    return FromTemplate(source, parent, nullptr, nullptr);
}

SceneObject* Instantiate(const std::shared_ptr<Template>& source, Vector3 position, float rotationDegrees,
                         Transform* parent) {
    return FromTemplate(source, parent, &position, &rotationDegrees);
}

SceneObject* Instantiate(SceneObject* original, Transform* parent) {
    return Clone(original, parent, nullptr, nullptr);
}

SceneObject* Instantiate(SceneObject* original, Vector3 position, float rotationDegrees, Transform* parent) {
    return Clone(original, parent, &position, &rotationDegrees);
}

nlohmann::json WriteObject(SceneObject& object) {
    nlohmann::json d;
    d["$id"] = object.GetInstanceID();
    d["name"] = object.name();
    d["tag"] = object.tag();
    d["layer"] = object.layer();
    d["active"] = object.activeSelf();
    Transform& t = object.transform();
    d["position"] = t.localPosition();
    d["rotation"] = t.localRotation();
    d["scale"] = t.localScale();
    nlohmann::json components = nlohmann::json::array();
    for (auto& c : object.components()) {
        nlohmann::json cd = WriteFieldsUnordered(*c);
        cd["type"] = c->TypeName();
        cd["enabled"] = c->enabled();
        cd["$id"] = c->GetInstanceID();
        components.push_back(std::move(cd));
    }
    d["components"] = std::move(components);
    nlohmann::json children = nlohmann::json::array();
    for (Transform* child : t.children()) children.push_back(WriteObject(*child->sceneObject()));
    d["children"] = std::move(children);
    return d;
}

}  // namespace engine
