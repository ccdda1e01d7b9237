/*
 * Turns JSON object descriptions into objects with components and children. Build makes one
 * object, notes its path and id in the shared ReadContext, applies its placement, reads its
 * components and recurses into its children; a description with a "template" goes to
 * BuildInstance, which runs a nested reader with a context of its own. A bad value is reported to
 * the context and skipped, so the rest is still read. The order is: hold wakes, Build each root,
 * Finish once to resolve references, release the wakes, then Wake the created objects.
 */
#include "engine/scene/SceneReader.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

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

// The error is counted even when logging is off, so a silent read still shows that something went
// wrong.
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
    // A key is known when it is in either list: `used` holds what the caller took from the object,
    // `readerKeys` what was read outside the component's own fields.
    if (!_warnUnknownKeys || !object.is_object()) return;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(used.begin(), used.end(), key) != used.end()) continue;
        if (std::find(readerKeys.begin(), readerKeys.end(), key) != readerKeys.end()) continue;
        // Pushed for the length of the warning, so the logged path ends in the unknown key itself.
        PushKey(key);
        Warning("unknown key");
        PopKey();
    }
}

const nlohmann::json* Reflector::Find(std::string_view key) {
    if (!_in->is_object()) return nullptr;
    auto it = _in->find(key);
    if (it == _in->end()) return nullptr;
    // The view stored is of the document's own key, not of the argument, which may be a temporary
    // that ends before WarnUnknownKeys compares the list.
    _used.push_back(it.key());
    return &*it;
}

nlohmann::json& Reflector::Slot(std::string_view key) {
    // Indexing inserts a null value when the key is absent, so the caller gets a place to write to
    // either way.
    return (*_out)[std::string(key)];
}

nlohmann::ordered_json& Reflector::OrderedSlot(std::string_view key) {
    return (*_outOrdered)[std::string(key)];
}

void Reflector::WarnUnknownKeys() {
    if (_mode == Mode::Read && _context->warnsUnknownKeys() && _in->is_object())
        _context->WarnUnknownKeys(*_in, _used, _readerKeys);
}

// For value 12 with the limits "0" and "10" the text is "12 is out of range [0, 10]; the default
// stands".
std::string Reflector::OutOfRangeText(const nlohmann::json& value, std::string_view min,
                                      std::string_view max) {
    return value.dump() + " is out of range [" + std::string(min) + ", " + std::string(max) +
           "]; the default stands";
}

// Joins the pushed keys with dots. One pushed key may hold several levels itself:
// "Chain.MorvellaManager" followed by "_spacing" gives "Chain.MorvellaManager._spacing".
std::string ReadContext::keyPath() const {
    std::string path;
    for (const std::string& key : _keys) {
        if (!path.empty()) path += '.';
        path += key;
    }
    return path;
}

void ReadContext::ResolveDeferred() {
    // Taken out of the member before running, so a resolver that defers more work does not change
    // the list being walked; such work waits for another call.
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& resolve : pending) resolve(*this);
}

// Takes three forms of path: "." is `from` itself, "./Arm/Hand" is searched below `from`, and
// anything else is a full path from a root of this read, such as "Chain/Link". Nothing found gives
// nullptr.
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

// Objects built by this read win over live ones: if id 7 was remapped to a new copy, a reference
// to 7 leads to the copy, and only an id missing from the map is looked up among the existing
// objects.
Object* ReadContext::ResolveId(InstanceId id) const {
    auto it = remap.find(id);
    return it != remap.end() ? it->second : Object::FindByInstanceId(id);
}

namespace {

// Object names are joined with '/', while keys inside an object are joined with '.'. So "" and
// "Chain" give "Chain", and "Chain" and "Link" give "Chain/Link".
std::string Join(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

// The description's name when it is a string, else `fallback`.
std::string NameIn(const nlohmann::json& d, const std::string& fallback) {
    auto it = d.find("name");
    return it != d.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Throws on a mismatch and relies on Take to catch it and report it. A number where "a string" was
// wanted reads "expected a string, not number".
void Expect(bool ok, const nlohmann::json& value, const char* what) {
    if (!ok) throw std::runtime_error(std::string("expected ") + what + ", not " + value.type_name());
}

// Hands `key` of `d` to `take`; whatever it refuses is one error at "<path>.<key>".
template <class F>
void Take(ReadContext& context, const nlohmann::json& d, std::string_view key, const std::string& path,
          F take) {
    auto it = d.find(key);
    // An absent key leaves the object as it is. This lets an instance change only what it names
    // and keep the rest from its template.
    if (it == d.end()) return;
    context.PushKey(path + "." + std::string(key));
    try {
        take(*it);
    } catch (const std::exception& ex) {
        context.Error(ex.what());
    }
    // Reached after a refusal too, as the exception ends in the catch above; without this pop,
    // later messages would carry a stale key.
    context.PopKey();
}

}  // namespace

// Runs twice for the root of a template instance: first with the template's description, then with
// the instance's, so the instance's values win. Each setter is called only after its value has
// been read, so a refused value leaves the earlier one standing.
void SceneReader::ApplyPlacement(const nlohmann::json& d, SceneObject& object, const std::string& path) {
    Take(_context, d, "name", path, [&](const nlohmann::json& v) {
        Expect(v.is_string(), v, "a string");
        object.set_name(v.get<std::string>());
    });
    Take(_context, d, "tag", path, [&](const nlohmann::json& v) {
        Expect(v.is_string(), v, "a string");
        object.set_tag(v.get<std::string>());
    });
    Take(_context, d, "layer", path, [&](const nlohmann::json& v) {
        if (v.is_string()) {
            int layer = Layers::NameToLayer(v.get<std::string>());
            if (layer < 0) throw std::runtime_error("unknown layer '" + v.get<std::string>() + "'");
            object.set_layer(layer);
            return;
        }
        Expect(v.is_number_integer(), v, "a layer name or number");
        // The range is checked at 64 bits before the value is narrowed to int. A large number such
        // as 4294967297 is refused here instead of being cut down to a valid-looking layer, and -1
        // is refused by the signed branch.
        const bool inRange = v.is_number_unsigned()
                                 ? v.get<std::uint64_t>() <= 31
                                 : v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 31;
        if (!inRange) throw std::runtime_error("layer " + v.dump() + " is outside 0-31");
        object.set_layer(v.get<int>());
    });
    Transform& t = object.transform();
    Take(_context, d, "position", path, [&](const nlohmann::json& v) {
        // Starts from the present position, so any part the read leaves untouched keeps its value.
        Vector3 p = t.localPosition();
        FieldIO<Vector3>::Read(v, p, _context);
        t.set_localPosition(p);
    });
    Take(_context, d, "rotation", path, [&](const nlohmann::json& v) {
        float r = 0;
        FieldIO<float>::Read(v, r, _context);
        t.set_localRotation(r);
    });
    Take(_context, d, "scale", path, [&](const nlohmann::json& v) {
        Vector3 s = t.localScale();
        FieldIO<Vector3>::Read(v, s, _context);
        t.set_localScale(s);
    });
    Take(_context, d, "active", path, [&](const nlohmann::json& v) {
        bool active = true;
        FieldIO<bool>::Read(v, active, _context);
        object.SetActive(active);
    });
}

// Returns nullptr when the object is left out, which also leaves out everything below it. With a
// `parent`, the new object takes its scene from the parent, and `scene` matters only for roots.
SceneObject* SceneReader::Build(const nlohmann::json& d, Transform* parent, Scene scene,
                                const std::string& parentPath) {
    if (!d.is_object()) {
        if (!parentPath.empty()) _context.PushKey(parentPath + ".children");
        _context.Error(std::string("an object description must be a JSON object, not ") + d.type_name());
        if (!parentPath.empty()) _context.PopKey();
        return nullptr;
    }
    // The depth counts the levels already open, so a root sees 0, the hundredth level sees 99 and
    // is built, and the next one sees 100 and is refused. This bounds the recursion.
    if (_depth >= kMaxDepth) {
        _context.PushKey(parentPath);
        _context.Error("objects nest deeper than " + std::to_string(kMaxDepth) + " levels; '" +
                       NameIn(d, "Object") + "' and all below it are left out");
        _context.PopKey();
        return nullptr;
    }
    // Lowers the depth on every way out of Build, early returns and exceptions included, so that
    // siblings all start from the same count.
    struct Level {
        int& depth;
        ~Level() { --depth; }
    } level{++_depth};

    if (auto tpl = d.find("template"); tpl != d.end()) {
        if (!tpl->is_string()) {
            _context.PushKey(Join(parentPath, NameIn(d, "Object")) + ".template");
            _context.Error(std::string("expected a template path, not ") + tpl->type_name() +
                           "; the object is left out");
            _context.PopKey();
            return nullptr;
        }
        // Handed over before any object is made here, because the nested reader creates the
        // instance's root.
        return BuildInstance(d, tpl->get<std::string>(), parent, scene, parentPath);
    }

    std::string name = NameIn(d, "Object");
    SceneObject* object = parent ? SceneObject::Create(name, parent) : SceneObject::Create(name, scene);
    std::string path = Join(parentPath, name);
    // Links the id written in the file to the new object, so that ResolveId finds this copy once
    // references are resolved.
    Take(_context, d, "$id", path,
         [&](const nlohmann::json& v) { _context.remap[detail::ReadInteger<InstanceId>(v)] = object; });
    // emplace keeps the first entry: when two children of "Chain" are both named "Link", the path
    // "Chain/Link" leads to the earlier one.
    _context.objectsByPath.emplace(path, object);
    // Recorded before the children are built, so a parent comes before its children in created()
    // and is woken first.
    _created.push_back(object);
    ApplyPlacement(d, *object, path);

    if (auto components = d.find("components"); components != d.end()) {
        if (!components->is_array()) {
            _context.PushKey(path + ".components");
            _context.Error(std::string("expected an array, not ") + components->type_name());
            _context.PopKey();
        } else {
            for (size_t i = 0; i < components->size(); ++i) ReadComponent((*components)[i], *object, path, i);
        }
    }
    if (auto children = d.find("children"); children != d.end()) {
        if (!children->is_array()) {
            _context.PushKey(path + ".children");
            _context.Error(std::string("expected an array, not ") + children->type_name());
            _context.PopKey();
        } else {
            // A child that is refused returns nullptr and has reported its own error; its siblings
            // are still built.
            for (const auto& child : *children) Build(child, &object->transform(), scene, path);
        }
    }
    _context.PushKey(path);
    _context.WarnUnknownKeys(d, kObjectKeys);
    _context.PopKey();
    return object;
}

// Builds the template's tree with a nested reader, then lays the instance's placement and
// overrides on top. Without a name of its own, an instance of "templates/Character" is called
// "Character" in early errors; a path without a slash is used whole, as npos + 1 is 0.
SceneObject* SceneReader::BuildInstance(const nlohmann::json& d, const std::string& templatePath,
                                        Transform* parent, Scene scene, const std::string& parentPath) {
    // A nameless instance is known by its template's name until the template is read.
    const std::string here = Join(parentPath, NameIn(d, templatePath.substr(templatePath.rfind('/') + 1)));
    auto refuse = [&](const std::string& why) {
        _context.PushKey(here + ".template");
        _context.Error(why + "; the instance is left out");
        _context.PopKey();
        return nullptr;
    };
    // `_templates` holds the templates now being expanded, outermost first. If A contains B and B
    // contains A again, the second A is refused with the chain "A -> B -> A" rather than recursing
    // on.
    if (std::find(_templates.begin(), _templates.end(), templatePath) != _templates.end()) {
        std::string chain;
        for (const std::string& t : _templates) chain += t + " -> ";
        return refuse("template '" + templatePath + "' includes itself (" + chain + templatePath + ")");
    }
    auto source = Assets::Get<Template>(templatePath);
    if (!source) {
        const std::string why = Assets::WhyNot(templatePath, typeid(Template));
        return refuse("template '" + templatePath + "' could not be loaded" +
                      (why.empty() ? "" : ": " + why));
    }

    // The template keeps its own paths; the instance is reachable under its name here too.
    ReadContext inner(Assets::FullPath(source->assetPath()));
    // One level is taken off because Build has already counted this object and the nested Build
    // counts it again. An instance at level 3 passes 2, and the nested reader raises it back to 3.
    Nesting nesting{_templates, _depth - 1};
    nesting.templates.push_back(templatePath);
    SceneReader reader(inner, std::move(nesting));
    SceneObject* object = reader.Build(source->description(), parent, scene);
    // The nested read has already reported the reason to its own context.
    if (!object) return nullptr;
    // References inside the template are resolved here, against its own paths and ids, which live
    // in `inner` and end with this call.
    reader.Finish();
    // The nested objects join this reader's list so that the caller wakes them with the rest.
    // Their components are not added to `_components`, since the nested Finish has already called
    // OnAfterDeserialize on them.
    _created.insert(_created.end(), reader._created.begin(), reader._created.end());
    const std::string path = Join(parentPath, NameIn(d, object->name()));
    ApplyPlacement(d, *object, path);
    for (auto& [innerPath, o] : inner.objectsByPath) {
        size_t slash = innerPath.find('/');
        // The template's root name is replaced by the instance's path. For an instance at
        // "Party/First", the inner "Character" becomes "Party/First" and "Character/Body/Head"
        // becomes "Party/First/Body/Head".
        _context.objectsByPath.emplace(slash == std::string::npos ? path : path + innerPath.substr(slash), o);
    }
    if (auto overrides = d.find("overrides"); overrides != d.end()) {
        if (!overrides->is_object()) {
            _context.PushKey(path + ".overrides");
            _context.Error(std::string("expected an object, not ") + overrides->type_name());
            _context.PopKey();
        } else {
            for (auto& [type, fields] : overrides->items()) {
                _context.PushKey(path + ".overrides." + type);
                Component* target = nullptr;
                // Overrides are matched by type name, and the first component of that type takes
                // them.
                for (auto& c : object->components())
                    if (c->TypeName() == type) {
                        target = c.get();
                        break;
                    }
                if (!target) {
                    _context.Error("the instance has no component '" + type + "'");
                } else if (!fields.is_object()) {
                    _context.Error(std::string("expected an object, not ") + fields.type_name());
                } else {
                    // Field errors name the component's key path, as in the file it came from.
                    _context.PopKey();
                    // Takes the place of the key just popped, so the single PopKey at the end of
                    // the loop balances this branch as well as the error branches.
                    _context.PushKey(path + "." + type);
                    _context.currentObject = object;
                    ReadFields(fields, *target, _context);
                    _context.currentObject = nullptr;
                }
                _context.PopKey();
            }
        }
    }
    _context.PushKey(path);
    _context.WarnUnknownKeys(d, kInstanceKeys);
    _context.PopKey();
    return object;
}

void SceneReader::ReadComponent(const nlohmann::json& d, SceneObject& object, const std::string& path,
                                size_t index) {
    // Until the type is known, a component is named by its place in the array, as in
    // "Chain.components.2"; after that its keys start with the type, as in
    // "Chain.MorvellaManager".
    const std::string where = path + ".components." + std::to_string(index);
    auto type = d.is_object() ? d.find("type") : d.end();
    if (!d.is_object() || type == d.end() || !type->is_string()) {
        _context.PushKey(where);
        if (!d.is_object())
            _context.Error(std::string("expected a component object, not ") + d.type_name());
        else if (type == d.end())
            _context.Error("the component has no \"type\"");
        else
            _context.Error(std::string("\"type\" must be a component type name, not ") + type->type_name());
        _context.PopKey();
        return;
    }
    const std::string typeName = type->get<std::string>();
    std::unique_ptr<Component> component = TypeRegistry::CreateComponent(typeName);
    if (!component) {
        _context.PushKey(where);
        _context.Error("unknown component type '" + typeName + "' on '" + object.name() + "'");
        _context.PopKey();
        return;
    }
    // Attached before its fields are read, which depends on wakes being held: otherwise
    // AttachComponent would refresh it at once, with its default values.
    Component* raw = object.AttachComponent(std::move(component));
    const std::string key = path + "." + typeName;
    Take(_context, d, "$id", key,
         [&](const nlohmann::json& v) { _context.remap[detail::ReadInteger<InstanceId>(v)] = raw; });
    Take(_context, d, "enabled", key, [&](const nlohmann::json& v) {
        bool enabled = true;
        FieldIO<bool>::Read(v, enabled, _context);
        raw->set_enabled(enabled);
    });
    _context.currentObject = &object;
    _context.PushKey(key);
    // These keys are taken here and not by the component's own fields, so they are named to keep
    // them from being warned about as unknown.
    _context.SetReaderKeys({"type", "enabled", "$id"});
    ReadFields(d, *raw, _context);
    _context.PopKey();
    _context.currentObject = nullptr;
    _components.push_back(raw);
}

// Call once, after the last Build, so that a reference in the first root can reach an object in
// the last. All references are resolved before the first OnAfterDeserialize runs, and a second
// call would notify the same components again.
void SceneReader::Finish() {
    _context.ResolveDeferred();
    for (Component* c : _components) c->OnAfterDeserialize();
}

void SceneReader::Wake(const std::vector<SceneObject*>& objects) {
    // Held as handles because waking one object may destroy another further down the list.
    // Activity is checked when an object's turn comes, so one switched off by an earlier wake is
    // skipped.
    std::vector<Ref<SceneObject>> refs(objects.begin(), objects.end());
    for (Ref<SceneObject>& ref : refs) {
        SceneObject* object = ref.get();
        if (!object || !object->activeInHierarchy()) continue;
        // Copied because a refresh may add components and so change the object's own list; with
        // wakes released, AttachComponent refreshes an added one itself.
        std::vector<Ref<Component>> components;
        for (auto& c : object->components()) components.emplace_back(c.get());
        for (Ref<Component>& c : components)
            if (c) c->RefreshState();
    }
}

}  // namespace engine
