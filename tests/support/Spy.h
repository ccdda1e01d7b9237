/*
 * Gives the scene tests types whose behaviour can be read back as plain data. Spy turns engine
 * callbacks and event calls into journal lines, so one list shows the order across several
 * objects. Linker, Stats and TestSettings expose their fields through Reflect, where one
 * description of the fields serves whatever Reflector is passed in.
 */
#pragma once
// Test components: Spy writes every call it gets to a shared journal; Linker holds
// references and values for the reading, writing and cloning tests.

#include <string>
#include <vector>

#include "engine/scene/Asset.h"
#include "engine/scene/BoundEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"

namespace morvella::testing {

/// "<object>.<call>" lines in call order.
std::vector<std::string>& Journal();

// Each override only adds a line through Note, so a missing or repeated line means a missing or
// repeated callback.
class Spy : public engine::Component {
public:
    // Replaces the object's name in the journal when not empty, which tells apart two spies on one
    // object.
    std::string label;
    // Not passed to Reflect, so a test has to set it in code.
    bool throwInUpdate = false;
    void Reflect(engine::Reflector& r) override { r("label", label); }
    void OnPress() { Note("OnPress"); }
    void OnValue(int value) { Note("OnValue " + std::to_string(value)); }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        // Noted before the throw, so the journal shows the failing call too.
        Note("Update");
        if (throwInUpdate) throw std::runtime_error("spy failure");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }

private:
    void Note(const std::string& call) {
        // With no label, OnValue(3) on an object named "Lamp" gives "Lamp.OnValue 3"; with the
        // label "a" it gives "a.OnValue 3".
        Journal().push_back((label.empty() ? sceneObject()->name() : label) + "." + call);
    }
};

enum class Mood { Calm = 0, Angry = 1, Sleepy = 2 };

// A plain struct with its own Reflect, not an override, for nesting inside a component.
struct Stats {
    int strength = 1;
    std::vector<float> weights;
    void Reflect(engine::Reflector& r) { r("strength", strength)("weights", weights); }
};

class TestSettings : public engine::Asset {
public:
    float speed = 2.5f;
    std::string title = "default";
    void Reflect(engine::Reflector& r) override { r("speed", speed)("title", title); }
};

// Has one field for each kind of value the tests cover: numbers, text, an enum, a nested struct,
// lists, references, an asset and an event.
class Linker : public engine::Component {
public:
    // The defaults here and below are mostly not zero, so a field left alone can be told from one
    // that was cleared.
    int count = 7;
    float speed = 1.5f;
    bool flag = false;
    std::string text = "hello";
    Mood mood = Mood::Calm;
    engine::Vector3 offset{1, 2, 3};
    engine::Color tint{1, 0, 0, 1};
    Stats stats;
    std::vector<std::string> names;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Spy> spy;
    engine::Ref<engine::Transform> anchor;
    std::shared_ptr<TestSettings> settings;
    engine::BoundEvent onPress;

    void Reflect(engine::Reflector& r) override {
        r("count", count)("speed", speed)("flag", flag)("text", text)("mood", mood)("offset", offset)("tint",
                                                                                                      tint);
        r("stats", stats)("names", names)("target", target)("spy", spy)("anchor", anchor)("settings",
                                                                                          settings);
        r("onPress", onPress);
    }
};

}  // namespace morvella::testing
