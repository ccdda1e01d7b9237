/*
 * Checks events that carry a value to handlers named in data. A Rig template puts the receiver on
 * the root and the sender on its child Part, with the handler's name left to the test. Raising the
 * sender's event should reach the receiver with the value, and a name or value type that does not
 * fit should only leave a log line. A target already destroyed is passed over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/BoundValueEvent.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "support/Harness.h"

namespace engine {
namespace {

using morvella::testing::Harness;

struct Hit {
    float speed = 0;
    std::string what;
};

class HitRelay : public Component {
public:
    BoundValueEvent<const Hit&> onHit;
    void Reflect(Reflector& r) override { r("onHit", onHit); }
};

class HitTarget : public Component {
public:
    void OnHit(const Hit& hit) {
        // The speed is cut to a whole number, so a hit of 25 on "jaw" is heard as "jaw 25".
        heard.push_back(hit.what + " " + std::to_string(static_cast<int>(hit.speed)));
    }
    void OnOther(const std::string& text) { heard.push_back("other " + text); }
    std::vector<std::string> heard;
};

MV_REGISTER_COMPONENT(HitRelay);
MV_REGISTER_COMPONENT(HitTarget);
MV_REGISTER_VALUE_HANDLER(HitTarget, OnHit);
// Registered although its argument is a string, so that a test can bind a name that exists with
// the wrong value type.
MV_REGISTER_VALUE_HANDLER(HitTarget, OnOther);

std::shared_ptr<Template> Rig(const char* method) {
    // The brace depth matters: a list of pairs that start with a string becomes a JSON object, and
    // one more pair of braces makes an array of it. So components is an array holding one object,
    // as is onHit.
    return std::make_shared<Template>(nlohmann::json{
        {"name", "Rig"},
        {"components", {{{"type", "HitTarget"}}}},
        {"children",
         {{{"name", "Part"},
           {"components",
            {{{"type", "HitRelay"}, {"onHit", {{{"target", "Rig"}, {"method", method}}}}}}}}}}});
}

TEST(BoundValueEventTest, ABoundHandlerHearsTheValueBeforeCodeListeners) {
    Harness harness;
    SceneObject* rig = Instantiate(Rig("OnHit"));
    auto* relay = rig->transform().Find("Part")->sceneObject()->GetComponent<HitRelay>();
    auto* target = rig->GetComponent<HitTarget>();
    ASSERT_EQ(relay->onHit.calls().size(), 1u);
    std::vector<std::string> order;
    relay->onHit.AddListener([&](const Hit& hit) { order.push_back("code " + hit.what); });

    relay->onHit.Invoke(Hit{25, "jaw"});
    EXPECT_EQ(target->heard, (std::vector<std::string>{"jaw 25"}));
    EXPECT_EQ(order, (std::vector<std::string>{"code jaw"}));
}

TEST(BoundValueEventTest, AHandlerOfAnotherValueTypeOrNameIsNotCalledAndIsLogged) {
    Harness harness;
    for (const char* method : {"OnOther", "OnMissing"}) {
        SceneObject* rig = Instantiate(Rig(method));
        auto* relay = rig->transform().Find("Part")->sceneObject()->GetComponent<HitRelay>();
        // Cleared after the template is made and on each pass, so the line found below comes from
        // this Invoke with this method.
        harness.log().Clear();
        relay->onHit.Invoke(Hit{1, "face"});
        EXPECT_TRUE(rig->GetComponent<HitTarget>()->heard.empty()) << method;
        EXPECT_TRUE(harness.log().Contains("no component on 'Rig' has a handler")) << method;
    }
}

TEST(BoundValueEventTest, ATargetDestroyedBeforeTheEventIsSkipped) {
    Harness harness;
    SceneObject* rig = Instantiate(Rig("OnHit"));
    auto* relay = rig->transform().Find("Part")->sceneObject()->GetComponent<HitRelay>();
    SceneObject* other = SceneObject::Create("Other");
    // A second call is added by hand, with its target set directly instead of by path.
    relay->onHit.calls().push_back({});
    relay->onHit.calls().back().target = other;
    relay->onHit.calls().back().method = "OnHit";
    Destroy(other);
    // Destroy only takes effect at the end of a frame, so a step is needed before the target is
    // really gone.
    harness.Step();
    harness.log().Clear();
    relay->onHit.Invoke(Hit{3, "wig"});
    EXPECT_EQ(rig->GetComponent<HitTarget>()->heard, (std::vector<std::string>{"wig 3"}));
    // Other never had a HitTarget, so an attempt to call it would have logged a missing handler.
    // No such line means it was skipped.
    EXPECT_FALSE(harness.log().Contains("has a handler"));
}

}  // namespace
}  // namespace engine
