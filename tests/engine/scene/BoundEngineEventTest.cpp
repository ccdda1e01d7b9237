// Events that carry objects, with handlers bound in data: the bound handler gets the event's
// objects, before the listeners added in code; a handler whose argument kinds do not fit is
// not called and is logged.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/BoundEngineEvent.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "support/Harness.h"
#include "support/Spy.h"

namespace engine {

// Writes what it is given to the shared journal. OnObject takes a null object; OnPair reads both
// arguments and needs them set.
class EventSink : public Component {
public:
    void OnObject(SceneObject* object) {
        morvella::testing::Journal().push_back("object " + (object ? object->name() : std::string("null")));
    }
    void OnPair(SceneObject* object, EventSink* sink) {
        morvella::testing::Journal().push_back("pair " + object->name() + " " + sink->sceneObject()->name());
    }
};
// The strings in the template's JSON find the component and its handlers by these registrations.
MV_REGISTER_COMPONENT(EventSink);
MV_REGISTER_METHOD(EventSink, OnObject);
MV_REGISTER_METHOD(EventSink, OnPair);

class EventSource : public Component {
public:
    BoundEngineEvent<SceneObject*> onObject;
    // Declared with the base type, while OnPair asks for an EventSink, so whether the second
    // argument fits is only known when the event is raised.
    BoundEngineEvent<SceneObject*, Component*> onPair;
    void Reflect(Reflector& r) override { r("onObject", onObject)("onPair", onPair); }
};
MV_REGISTER_COMPONENT(EventSource);

namespace {

using morvella::testing::Journal;

TEST(BoundEngineEventTest, BoundHandlersGetTheEventsObjectsBeforeCodeListeners) {
    morvella::testing::Harness harness;
    // The template below binds a second handler to Source/Gone, which does not exist, and that is
    // logged as an error.
    harness.ExpectErrors("no object of the right type at 'Source/Gone'");
    Journal().clear();
    auto source = std::make_shared<Template>(nlohmann::json::parse(R"({
        "name": "Source",
        "components": [{"type": "EventSource",
                        "onObject": [{"target": "Source/Sink", "method": "OnObject"},
                                     {"target": "Source/Gone", "method": "OnObject"}],
                        "onPair": [{"target": "Source/Sink", "method": "OnPair"}]}],
        "children": [{"name": "Sink", "components": [{"type": "EventSink"}]}, {"name": "Other"}]})"));
    SceneObject* root = Instantiate(source);
    ASSERT_NE(root, nullptr);
    auto* events = root->GetComponent<EventSource>();
    auto* sink = FindObject("Source/Sink")->GetComponent<EventSink>();
    ASSERT_NE(events, nullptr);
    // The binding with the missing target still counts as a call, though it reaches nobody.
    ASSERT_EQ(events->onObject.calls().size(), 2u);
    events->onObject.AddListener([](SceneObject*) { Journal().push_back("code"); });

    events->onObject.Invoke(FindObject("Source/Other"));
    events->onObject.Invoke(nullptr);
    // Each Invoke gives one bound line and then the code listener's line; the missing target adds
    // none. Null is passed on as an argument like any other object.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"object Other", "code", "object null", "code"}));

    Journal().clear();
    // The sink travels as a Component pointer and arrives as the EventSink it is.
    events->onPair.Invoke(root, sink);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"pair Source Sink"}));
    Journal().clear();
    // An EventSource is a valid Component but not an EventSink, so OnPair is not called, the
    // journal stays empty and the mismatch is logged.
    events->onPair.Invoke(root, events);  // the second argument is no EventSink
    EXPECT_EQ(Journal(), std::vector<std::string>{});
    EXPECT_TRUE(harness.log().Contains("no component on 'Sink' has a handler 'OnPair'"));
}

}  // namespace
}  // namespace engine
