#include "engine/scene/SceneReader.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Layers.h"
#include "engine/scene/ObjectStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {
const Logger log{"scene"};

// The keys of an object description, and of a template instance, that the reader takes.
const std::vector<std::string_view> kObjectKeys = {"name",     "tag",   "layer", "active",     "position",
                                                   "rotation", "scale", "$id",   "components", "children"};
const std::vector<std::string_view> kInstanceKeys = {"template", "overrides", "name",     "tag",  "layer",
                                                     "active",   "position",  "rotation", "scale"};
}  // namespace

void ReadContext::Error(std::string_view message) {
    ++_errors;
    if (!_logErrors) return;
    std::string where = keyPath();
    log.Error("{}: {}{}{}", _file, where, where.empty() ? "" : ": ", message);
}

void ReadContext::Warning(std::string_view message) {
    ++_warnings;
    std::string where = keyPath();
    log.Warning("{}: {}{}{}", _file, where, where.empty() ? "" : ": ", message);
}

void ReadContext::WarnUnknownKeys(const nlohmann::json& object, const std::vector<std::string_view>& used,
                                  const std::vector<std::string>& readerKeys) {
    if (!_warnUnknownKeys || !object.is_object()) return;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(used.begin(), used.end(), key) != used.end()) continue;
        if (std::find(readerKeys.begin(), readerKeys.end(), key) != readerKeys.end()) continue;
        PushKey(key);
        Warning("unknown key");
        PopKey();
    }
}

const nlohmann::json* Reflector::Find(std::string_view key) {
    if (!_in->is_object()) return nullptr;
    auto it = _in->find(key);
    if (it == _in->end()) return nullptr;
    _used.push_back(it.key());
    return &*it;
}

nlohmann::json& Reflector::Slot(std::string_view key) {
    return (*_out)[std::string(key)];
}

nlohmann::ordered_json& Reflector::OrderedSlot(std::string_view key) {
    return (*_outOrdered)[std::string(key)];
}

void Reflector::WarnUnknownKeys() {
    if (_mode == Mode::Read && _context->warnsUnknownKeys() && _in->is_object())
        _context->WarnUnknownKeys(*_in, _used, _readerKeys);
}

std::string Reflector::OutOfRangeText(const nlohmann::json& value, std::string_view min,
                                      std::string_view max) {
    return value.dump() + " is out of range [" + std::string(min) + ", " + std::string(max) +
           "]; the default stands";
}

std::string ReadContext::keyPath() const {
    std::string path;
    for (const std::string& key : _keys) {
        if (!path.empty()) path += '.';
        path += key;
    }
    return path;
}

void ReadContext::ResolveDeferred() {
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& resolve : pending) resolve(*this);
}

Object* ReadContext::ResolvePath(std::string_view path, SceneObject* from) const {
    if (path == ".") return from;
    if (path.starts_with("./")) {
        if (!from) return nullptr;
        Transform* t = from->transform().Find(path.substr(2));
        return t ? t->sceneObject() : nullptr;
    }
    auto it = objectsByPath.find(std::string(path));
    return it == objectsByPath.end() ? nullptr : it->second;
}

Object* ReadContext::ResolveId(InstanceId id) const {
    auto it = remap.find(id);
    return it != remap.end() ? it->second : Object::FindByInstanceId(id);
}

void SceneReader::ApplyPlacement(const nlohmann::json& d, SceneObject& object) {
    try {
        if (auto it = d.find("name"); it != d.end()) object.set_name(it->get<std::string>());
        if (auto it = d.find("tag"); it != d.end()) object.set_tag(it->get<std::string>());
        if (auto it = d.find("layer"); it != d.end()) {
            if (it->is_string()) {
                int layer = Layers::NameToLayer(it->get<std::string>());
                if (layer < 0)
                    _context.Error("unknown layer '" + it->get<std::string>() + "'");
                else
                    object.set_layer(layer);
            } else {
                object.set_layer(it->get<int>());
            }
        }
        Transform& t = object.transform();
        if (auto it = d.find("position"); it != d.end()) t.set_localPosition(it->get<Vector3>());
        if (auto it = d.find("rotation"); it != d.end()) t.set_localRotation(it->get<float>());
        if (auto it = d.find("scale"); it != d.end()) t.set_localScale(it->get<Vector3>());
        if (auto it = d.find("active"); it != d.end()) object.SetActive(it->get<bool>());
    } catch (const std::exception& ex) {
        _context.Error(std::string("object '") + object.name() + "': " + ex.what());
    }
}

SceneObject* SceneReader::Build(const nlohmann::json& d, Transform* parent, Scene scene,
                                const std::string& parentPath) {
    if (!d.is_object()) {
        _context.Error("an object description must be a JSON object");
        return nullptr;
    }
    SceneObject* object = nullptr;
    if (auto tpl = d.find("template"); tpl != d.end() && tpl->is_string()) {
        auto source = Assets::Get<Template>(tpl->get<std::string>());
        if (!source) {
            _context.Error("template '" + tpl->get<std::string>() + "' could not be loaded");
            return nullptr;
        }
        // The template keeps its own paths; the instance is reachable under its name here too.
        ReadContext inner(Assets::FullPath(source->assetPath()));
        SceneReader reader(inner);
        object = reader.Build(source->description(), parent, scene);
        if (!object) return nullptr;
        reader.Finish();
        _created.insert(_created.end(), reader._created.begin(), reader._created.end());
        ApplyPlacement(d, *object);
        std::string path = parentPath.empty() ? object->name() : parentPath + "/" + object->name();
        for (auto& [innerPath, o] : inner.objectsByPath) {
            size_t slash = innerPath.find('/');
            _context.objectsByPath.emplace(slash == std::string::npos ? path : path + innerPath.substr(slash),
                                           o);
        }
        if (auto overrides = d.find("overrides"); overrides != d.end() && overrides->is_object()) {
            for (auto& [type, fields] : overrides->items()) {
                bool found = false;
                for (auto& c : object->components())
                    if (c->TypeName() == type) {
                        _context.currentObject = object;
                        _context.PushKey(path + "." + type);
                        ReadFields(fields, *c, _context);
                        _context.PopKey();
                        found = true;
                        break;
                    }
                if (!found) _context.Error("override for missing component '" + type + "'");
            }
        }
        _context.PushKey(path);
        _context.WarnUnknownKeys(d, kInstanceKeys);
        _context.PopKey();
        return object;
    }

    std::string name = d.value("name", std::string("Object"));
    object = parent ? SceneObject::Create(name, parent) : SceneObject::Create(name, scene);
    if (auto id = d.find("$id"); id != d.end()) _context.remap[id->get<InstanceId>()] = object;
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    _context.objectsByPath.emplace(path, object);
    _created.push_back(object);
    ApplyPlacement(d, *object);

    if (auto components = d.find("components"); components != d.end()) {
        if (!components->is_array())
            _context.Error("'components' of '" + name + "' must be an array");
        else
            for (const auto& c : *components) ReadComponent(c, *object, path);
    }
    if (auto children = d.find("children"); children != d.end()) {
        if (!children->is_array())
            _context.Error("'children' of '" + name + "' must be an array");
        else
            for (const auto& child : *children) Build(child, &object->transform(), scene, path);
    }
    _context.PushKey(path);
    _context.WarnUnknownKeys(d, kObjectKeys);
    _context.PopKey();
    return object;
}

void SceneReader::ReadComponent(const nlohmann::json& d, SceneObject& object, const std::string& path) {
    if (!d.is_object() || !d.contains("type") || !d["type"].is_string()) {
        _context.Error("a component of '" + object.name() + "' has no \"type\"");
        return;
    }
    std::string type = d["type"].get<std::string>();
    std::unique_ptr<Component> component = TypeRegistry::CreateComponent(type);
    if (!component) {
        _context.Error("unknown component type '" + type + "' on '" + object.name() + "'");
        return;
    }
    Component* raw = object.AttachComponent(std::move(component));
    if (auto id = d.find("$id"); id != d.end()) _context.remap[id->get<InstanceId>()] = raw;
    if (auto enabled = d.find("enabled"); enabled != d.end() && enabled->is_boolean())
        raw->set_enabled(enabled->get<bool>());
    _context.currentObject = &object;
    _context.PushKey(path + "." + type);
    _context.SetReaderKeys({"type", "enabled", "$id"});
    ReadFields(d, *raw, _context);
    _context.PopKey();
    _context.currentObject = nullptr;
    _components.push_back(raw);
}

void SceneReader::Finish() {
    _context.ResolveDeferred();
    for (Component* c : _components) c->OnAfterDeserialize();
}

void SceneReader::Wake(const std::vector<SceneObject*>& objects) {
    std::vector<Ref<SceneObject>> refs(objects.begin(), objects.end());
    for (Ref<SceneObject>& ref : refs) {
        SceneObject* object = ref.get();
        if (!object || !object->activeInHierarchy()) continue;
        std::vector<Ref<Component>> components;
        for (auto& c : object->components()) components.emplace_back(c.get());
        for (Ref<Component>& c : components)
            if (c) c->RefreshState();
    }
}

}  // namespace engine
