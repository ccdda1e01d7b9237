#pragma once
// Components left over from development: empty script templates, editor list samples and a
// template preview sample. No game code refers to them; a scene may still carry one, so each
// loads with its fields. The editor drawing of the list samples and the preview is not built.

#include <memory>
#include <string>
#include <vector>

#include "core/containers/ReorderableObjectList.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Template.h"
#include "stage/levels/LevelLoaderModel.h"
#include "stage/levels/LevelSettings.h"

namespace morvella {

/// Empty start and per-frame hooks.
class NewBehaviourScript : public engine::Component {
protected:
    void Start() override {}
    void Update() override {}
};

class Test : public engine::Component {
public:
    void TestComment() {}

protected:
    void Start() override {}
    void Update() override {}
};

class Counter : public engine::Component {
protected:
    void Start() override {}
    void Update() override {}
};

class BaseSectionSettingsObject : public engine::Component {
protected:
    void Start() override {}
    void Update() override {}
};

namespace Tavik::Levels {
class LevelReplaceSettingsObject : public engine::Component {
protected:
    void Start() override {}
    void Update() override {}
};
}  // namespace Tavik::Levels

/// A level loader and a level to try it with; it does nothing itself.
class LevelLoadTester : public engine::Component {
public:
    LevelLoaderModel* levelLoader() const { return _levelLoader.get(); }
    const std::shared_ptr<LevelSettings>& levelSettings() const { return _levelSettings; }
    void Reflect(engine::Reflector& r) override {
        r("levelLoader", _levelLoader)("levelSettings", _levelSettings);
    }

private:
    engine::Ref<LevelLoaderModel> _levelLoader;
    std::shared_ptr<LevelSettings> _levelSettings;
};

namespace Users {
struct Person {
    int age = 0;
    std::string name;
    void Reflect(engine::Reflector& r) { r("age", age)("name", name); }
};

/// An editor sample of reorderable lists.
class CustomReorderableList : public engine::Component {
public:
    const std::vector<Person>& list() const { return _list; }
    const ReorderableObjectList& list1() const { return _list1; }
    void Reflect(engine::Reflector& r) override { r("list", _list)("list1", _list1); }

private:
    std::vector<Person> _list;
    ReorderableObjectList _list1;
};
}  // namespace Users

namespace Tavik::EditorExtentionSamples {
class SimpleReorderableList : public engine::Component {
public:
    const std::vector<int>& list() const { return _list; }
    void Reflect(engine::Reflector& r) override { r("list", _list); }

private:
    std::vector<int> _list;
};
}  // namespace Tavik::EditorExtentionSamples

/// An editor sample that previewed a template with a texture.
class TemplatePreviewSample : public engine::Component {
public:
    const std::shared_ptr<engine::Template>& templateObject() const { return _template; }
    const std::shared_ptr<engine::Sprite>& texture() const { return _texture; }
    engine::Rect position() const { return _position; }
    engine::Rect texcoords() const { return _texcoords; }
    void Reflect(engine::Reflector& r) override {
        r("template", _template)("texture", _texture)("position", _position)("texcoords", _texcoords);
    }

private:
    std::shared_ptr<engine::Template> _template;
    std::shared_ptr<engine::Sprite> _texture;
    engine::Rect _position;
    engine::Rect _texcoords;
};

}  // namespace morvella
