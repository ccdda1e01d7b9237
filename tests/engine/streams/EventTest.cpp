/*
 * Tests which listeners an engine event calls, in what order, and what happens when the list, a
 * listener's owner or the event itself changes while it is being invoked. Listeners are either a
 * method bound to a component or a free function known by an id. Both kinds write to one list of
 * calls, so the order across them can be compared as a whole.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/streams/Stream.h"

namespace engine {
namespace {

// Shared by the hearers and the tests' lambdas. SetUp empties it, as it outlives each test.
std::vector<std::string> g_calls;

class Hearer : public Component {
public:
    void Hear(int v) { g_calls.push_back(name() + " " + std::to_string(v)); }
    void Echo(int v) { g_calls.push_back(name() + " echo " + std::to_string(v)); }
};
class LoudHearer : public Hearer {};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    template <class T = Hearer>
    T* Make(const char* name) {
        T* hearer = SceneObject::Create(name)->AddComponent<T>();
        hearer->set_name(name);
        return hearer;
    }
    Engine _engine{EngineOptions{.assetFolder = MORVELLA_TEST_ASSETS}};
};

TEST_F(EventTest, ListenersRunInOrderOfLastAddWithoutDuplicates) {
    EngineEvent<int> event;
    Hearer* a = Make("a");
    LoudHearer* b = Make<LoudHearer>("b");
    event.AddListener(a, &Hearer::Hear);
    event.AddListener(b, &Hearer::Hear);  // a base-class method of a derived owner
    auto id = event.AddListener([](int v) { g_calls.push_back("free " + std::to_string(v)); });
    event.AddListener(a, &Hearer::Echo);  // same owner, another method: a second entry
    for (int i = 0; i < 3; ++i) event.AddListener(a, &Hearer::Hear);  // moves to the end, once
    EXPECT_EQ(event.listenerCount(), 4u);
    event.Invoke(1);
    // The adds first gave a, b, free, a echo. Adding a's Hear again moved that entry from the
    // front to the end, and the two further adds left it there, so four entries remain.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b 1", "free 1", "a echo 1", "a 1"}));

    g_calls.clear();
    // Removal goes by owner and method together, so taking out a's Hear below leaves its Echo
    // listed.
    event.RemoveListener(b, &Hearer::Hear);
    event.RemoveListener(id);
    event.RemoveListener(a, &Hearer::Hear);
    event.RemoveListener(a, &Hearer::Hear);  // not listed any more: nothing
    event.Invoke(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a echo 2"}));
    event.RemoveAllListeners();
    EXPECT_EQ(event.listenerCount(), 0u);
}

TEST_F(EventTest, DestroyedOwnersStayListedAndAreSkipped) {
    EngineEvent<int> event;
    Hearer* gone = Make("gone");
    Hearer* kept = Make("kept");
    event.AddListener(gone, &Hearer::Hear);
    event.AddListener(kept, &Hearer::Hear);
    Destroy(gone->sceneObject());
    event.Invoke(1);  // still there until the end of the frame
    // Destruction takes effect when this frame ends. From then on the entry of the gone owner is
    // passed over, yet it still counts towards the three at the end.
    _engine.RunFrames(1);
    Hearer* fresh = Make("fresh");  // as after a scene is loaded again
    event.AddListener(fresh, &Hearer::Hear);
    event.Invoke(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"gone 1", "kept 1", "kept 2", "fresh 2"}));
    EXPECT_EQ(event.listenerCount(), 3u);
}

TEST_F(EventTest, ListenersMayChangeTheListDuringInvoke) {
    EngineEvent<int> event;
    Hearer* a = Make("a");
    Hearer* b = Make("b");
    // Declared before the lambda, which holds it by reference and reads the real id only when
    // invoked.
    EngineEvent<int>::ListenerId self = 0;
    self = event.AddListener([&](int v) {
        g_calls.push_back("self " + std::to_string(v));
        event.RemoveListener(self);
        event.RemoveListener(b, &Hearer::Hear);  // later in the list: not called now
        event.AddListener(a, &Hearer::Echo);     // waits for the next Invoke
        event.AddListener([](int w) { g_calls.push_back("added " + std::to_string(w)); });
    });
    event.AddListener(a, &Hearer::Hear);
    event.AddListener(b, &Hearer::Hear);
    event.Invoke(1);
    event.Invoke(2);
    // The listener removes itself on the first call, so its two adds happen once. The second
    // Invoke then runs exactly the three entries that are left.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"self 1", "a 1", "a 2", "a echo 2", "added 2"}));
    EXPECT_EQ(event.listenerCount(), 3u);
}

TEST_F(EventTest, ListenerMayDestroyTheEvent) {
    auto event = std::make_unique<EngineEvent<>>();
    int later = 0;
    bool nested = false;
    event->AddListener([&] {  // the inner dispatch frees the event under the outer one
        if (!nested) {
            nested = true;
            // The inner run passes over this listener's body because nested is set, and the second
            // listener then frees the event. Both runs must stop there without touching the freed
            // list, so the third listener is not called by either.
            event->Invoke();
        }
    });
    event->AddListener([&] { event.reset(); });
    event->AddListener([&] { ++later; });
    event->Invoke();
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(later, 0);
}

}  // namespace
}  // namespace engine
