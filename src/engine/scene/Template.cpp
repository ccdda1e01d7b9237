/*
 * Turns object descriptions kept as JSON into live object trees, and live trees back into such
 * descriptions. Instantiating a template passes its stored description to BuildAndWake; cloning a
 * live object first writes it out with WriteObject and then builds that result the same way.
 * ReadFirst follows the same descriptions, through nested templates and their overrides, but fills
 * one component the caller owns and creates no objects.
 */
#include "engine/scene/Template.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneReader.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

const Logger log{"scene"};

// `position` and `rotation` are world values, and null leaves what the description gave. Wakes are
// held while the tree is built and placed, so the objects are woken only once the root stands
// where the caller asked.
SceneObject* BuildAndWake(const nlohmann::json& description, const std::string& file, Transform* parent,
                          const Vector3* position, const float* rotation, SceneReader::Nesting nesting = {}) {
    ObjectStore& store = Engine::Current().objects();
    // A child belongs to its parent's scene, which need not be the active one.
    Scene scene = parent ? parent->sceneObject()->scene() : SceneManager::GetActiveScene();
    ReadContext context(file);
    SceneReader reader(context, std::move(nesting));
    store.HoldWakes();
    SceneObject* root = reader.Build(description, parent, scene);
    if (root) {
        if (position) root->transform().set_position(*position);
        if (rotation) root->transform().set_rotation(*rotation);
    }
    // Runs even when nothing was built, as does ReleaseWakes, so that the hold taken above is
    // given back on this path too.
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
    // The nesting starts with the template's own path, so a description further down that names it
    // again counts as a cycle.
    return BuildAndWake(source->description(), Assets::FullPath(source->assetPath()), parent, position,
                        rotation, {{source->assetPath()}, 0});
}

// Callers pass both `position` and `rotation` or neither; with a null position the rotation is not
// looked at.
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
        // World values let the clone stay put under another parent: an original at world x 5,
        // cloned under an unturned, unscaled parent at x 3, gets local x 2. Scale has no such
        // step, so the local scale in the description stands.
        return BuildAndWake(description, "clone of " + original->name(), parent, &p, &r);
    }
    return BuildAndWake(description, "clone of " + original->name(), parent, position, rotation);
}

// Where the match was matters to the caller: an instance's overrides reach components on its root,
// not those below it.
enum class Found { No, OnRoot, Below };

// The first component called `type` in an object description, read onto `target`. `nesting`
// holds the templates around it and its depth, as when it is built: a cycle or an object
// nested too deep holds nothing (building it reports why).
Found ReadFirst(const nlohmann::json& d, const std::string& type, Component& target, ReadContext& context,
                SceneReader::Nesting& nesting) {
    // Depth grows with each level of children only; steps into templates are bounded by the list
    // of paths instead.
    if (!d.is_object() || nesting.depth >= SceneReader::kMaxDepth) return Found::No;
    const auto name = d.find("name");
    const std::string nameText = name != d.end() && name->is_string() ? name->get<std::string>() : "Object";
    if (auto path = d.find("template"); path != d.end() && path->is_string()) {
        const std::string templatePath = path->get<std::string>();
        if (std::find(nesting.templates.begin(), nesting.templates.end(), templatePath) !=
            nesting.templates.end())
            return Found::No;
        auto source = Assets::Get<Template>(templatePath);
        if (!source) return Found::No;
        // Errors inside the inner template name its own file. The overrides below are written in
        // the outer file, so they are read with the outer context.
        ReadContext inner(Assets::FullPath(source->assetPath()), ReadContext::Errors::Logged,
                          ReadContext::UnknownKeys::Allowed);
        // Only the templates around the current spot are listed. Popping afterwards lets two
        // siblings use the same template without looking like a cycle.
        nesting.templates.push_back(templatePath);
        const Found found = ReadFirst(source->description(), type, target, inner, nesting);
        nesting.templates.pop_back();
        // Overrides go to the instance root's components, as when it is built.
        auto overrides = d.find("overrides");
        // The inner template has been read by now, so these fields land on top of it. With
        // instances of instances the recursion unwinds from the inside out, and the outermost
        // override is applied last.
        if (found == Found::OnRoot && overrides != d.end() && overrides->is_object()) {
            if (auto fields = overrides->find(type); fields != overrides->end() && fields->is_object()) {
                context.PushKey(type);
                ReadFields(*fields, target, context);
                context.PopKey();
            }
        }
        return found;
    }
    if (auto components = d.find("components"); components != d.end() && components->is_array()) {
        for (const nlohmann::json& c : *components) {
            if (!c.is_object()) continue;
            auto cType = c.find("type");
            if (cType == c.end() || !cType->is_string() || cType->get<std::string>() != type) continue;
            context.PushKey(nameText + "." + type);
            context.SetReaderKeys({"type", "enabled", "$id"});
            ReadFields(c, target, context);
            context.PopKey();
            // The first match ends the search; a second component of the same type on this object
            // is not read.
            return Found::OnRoot;
        }
    }
    if (auto children = d.find("children"); children != d.end() && children->is_array()) {
        ++nesting.depth;
        Found found = Found::No;
        for (const nlohmann::json& child : *children)
            if (ReadFirst(child, type, target, context, nesting) != Found::No) {
                // Whatever the child reported becomes Below, so an instance further out does not
                // apply its root overrides to a child's component.
                found = Found::Below;
                break;
            }
        --nesting.depth;
        return found;
    }
    return Found::No;
}

}  // namespace

// Types are matched by exact registered name, so asking for a base type does not find a component
// derived from it. When this returns false no field of `target` has been read, as ReadFields runs
// only after a match.
bool Template::TryReadComponent(const std::type_info& type, Component& target) const {
    const std::string name = TypeRegistry::NameOf(type);
    if (name.empty()) {
        log.Error("cannot read a component of an unregistered type from a template");
        return false;
    }
    // Unknown keys are reported when the template is built.
    ReadContext context(Assets::FullPath(assetPath()), ReadContext::Errors::Logged,
                        ReadContext::UnknownKeys::Allowed);
    SceneReader::Nesting nesting{{assetPath()}, 0};
    return ReadFirst(_description, name, target, context, nesting) != Found::No;
}

// A template file may say "type": "Template", so generic asset references can name it.
MV_REGISTER_ASSET(Template);

std::string Template::rootName() const {
    // A description that is not an object goes straight to end() and gets the fallback name, like
    // one whose name is missing or not a string.
    auto name = _description.is_object() ? _description.find("name") : _description.end();
    return name != _description.end() && name->is_string() ? name->get<std::string>() : "Template";
}

// The shape is not checked here; a description that is not an object is kept as it is and matters
// only once it is used.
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

// Placement is written in local values, so children keep their places relative to their parents
// wherever the copy goes. The ids of objects and components go along so that references within the
// tree can be matched to them.
nlohmann::json WriteObject(SceneObject& object) {
    nlohmann::json d;
    d["$id"] = object.GetInstanceID();
    d["name"] = object.name();
    d["tag"] = object.tag();
    d["layer"] = object.layer();
    // The object's own flag, not the state it gets from its parents: an object that is off only
    // because its parent is off is written as active.
    d["active"] = object.activeSelf();
    Transform& t = object.transform();
    d["position"] = t.localPosition();
    d["rotation"] = t.localRotation();
    d["scale"] = t.localScale();
    nlohmann::json components = nlohmann::json::array();
    for (auto& c : object.components()) {
        nlohmann::json cd = WriteFieldsUnordered(*c);
        // Set after the fields, so these three keys win over a field of the same name.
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
