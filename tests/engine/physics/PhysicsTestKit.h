#pragma once
// Small fixtures for the physics tests: bodies made in one line, and a listener that writes
// every contact call it gets.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace engine::physics_test {

inline constexpr float kStep = 1.0f / 60.0f;

enum class Kind { NoBody, Static, Kinematic, Dynamic };

inline const char* KindName(Kind k) {
    switch (k) {
        case Kind::NoBody:
            return "no body";
        case Kind::Static:
            return "static";
        case Kind::Kinematic:
            return "kinematic";
        default:
            return "dynamic";
    }
}

inline RigidbodyType TypeOf(Kind k) {
    return k == Kind::Kinematic ? RigidbodyType::Kinematic
           : k == Kind::Dynamic ? RigidbodyType::Dynamic
                                : RigidbodyType::Static;
}

/// An object at `position` with a body of `kind` (none for NoBody) and a collider of type C.
template <class C = BoxCollider>
SceneObject* Make(const std::string& name, Vector2 position, Kind kind = Kind::Dynamic,
                  bool trigger = false) {
    SceneObject* o = SceneObject::Create(name);
    o->transform().set_position(position);
    if (kind != Kind::NoBody) o->AddComponent<Rigidbody>()->set_bodyType(TypeOf(kind));
    o->AddComponent<C>()->set_isTrigger(trigger);
    return o;
}

inline std::string NameOf(const Collider* c) {
    return c ? c->sceneObject()->name() : std::string("null");
}

/// Writes "<call> <other>" for each contact call; hooks let a test act inside a call.
class ContactLog : public Component, public ContactListener {
public:
    std::vector<std::string> calls;
    std::vector<Collision> collisions;
    std::function<void(const Collision&)> onEnter;
    std::function<void(Collider*)> onTriggerEnter;

    void OnCollisionEnter(const Collision& c) override {
        Note("enter", c.collider());
        collisions.push_back(c);
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay(const Collision& c) override { Note("stay", c.collider()); }
    void OnCollisionExit(const Collision& c) override {
        Note("exit", c.collider());
        collisions.push_back(c);
    }
    void OnTriggerEnter(Collider* other) override {
        Note("trigger-enter", other);
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay(Collider* other) override { Note("trigger-stay", other); }
    void OnTriggerExit(Collider* other) override { Note("trigger-exit", other); }

    /// Calls without the stays.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (auto& c : calls)
            if (c.find("stay") == std::string::npos) out.push_back(c);
        return out;
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls) n += c == call;
        return n;
    }

private:
    void Note(const char* call, const Collider* other) {
        calls.push_back(std::string(call) + " " + NameOf(other));
    }
};

/// Tests run on a headless engine; gravity is Box2D's default unless a test sets it.
class PhysicsTest : public ::testing::Test {
protected:
    morvella::testing::Harness harness;
};

}  // namespace engine::physics_test
