/*
 * Raises the process-wide game events against real components and checks which listeners run and
 * in what order. Each listener component appends its label to one shared list when the event
 * reaches it, so a test compares that list with the labels it expects. The fixture empties the
 * list before each test and owns the engine harness, while the events outlive both. The cases
 * cover adding twice, reloading the scene, and destroying, adding and removing listeners in the
 * middle of a call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/helpers/MVGlobalExtensions.h"
#include "core/helpers/MVUtility.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "support/Harness.h"

namespace morvella {
namespace {

// The list is a function static, so it lasts from one test to the next and SetUp has to clear it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Joins OnConnectCharacter when it wakes, as the stage's listeners do.
class ConnectListener : public engine::Component {
public:
    std::string label;
    // Nothing in the reload test sets a label in code, so the scene's listeners get theirs through
    // this field.
    void Reflect(engine::Reflector& r) override { r("label", label); }
    void OnConnect(PeltoCharacter*) { Calls().push_back(label); }

protected:
    void Awake() override {
        MVUtility::AddEventListener(MVRuntimeEvents::OnConnectCharacter(), this, &ConnectListener::OnConnect);
    }
};
MV_REGISTER_COMPONENT(ConnectListener);

// Does something unkind to the event and its neighbours while it is being raised.
class Meddler : public engine::Component {
public:
    engine::Ref<engine::SceneObject> victim;
    // Null means there is nobody to add; otherwise the listener must still be alive when the event
    // is raised.
    ConnectListener* late = nullptr;
    void OnConnect(PeltoCharacter*) {
        Calls().push_back("meddler");
        // DestroyImmediate takes effect at once, so a victim listed behind the meddler is gone
        // before its turn in the same round.
        if (victim) engine::DestroyImmediate(victim.get());
        if (late)
            MVUtility::AddEventListener(MVRuntimeEvents::OnConnectCharacter(), late,
                                        &ConnectListener::OnConnect);
        // Removing itself from inside its own call makes the meddler act once, so the second round
        // adds and destroys nothing.
        MVRuntimeEvents::OnConnectCharacter().RemoveListener(this, &Meddler::OnConnect);
    }
};

ConnectListener* Listener(const std::string& label) {
    auto* object = engine::SceneObject::Create(label);
    // The object is inactive while the component is added, which holds Awake back until the label
    // is set. Activating it then registers the listener, so the order of the Listener calls is the
    // order in the event.
    object->SetActive(false);
    auto* listener = object->AddComponent<ConnectListener>();
    listener->label = label;
    object->SetActive(true);
    return listener;
}

class MVRuntimeEventsTest : public ::testing::Test {
protected:
    void SetUp() override { Calls().clear(); }
    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/core"}};
};

TEST_F(MVRuntimeEventsTest, AddedTwiceCalledOnceAndReAddingMovesItLast) {
    auto& event = MVRuntimeEvents::OnConnectCharacter();
    ConnectListener* a = Listener("a");
    Listener("b");
    // Waking left the order a, b. This add moves a to the end, and the same add through the other
    // helper leaves one entry for it, hence a count of 2 and the calls b, a.
    MVUtility::AddEventListener(event, a, &ConnectListener::OnConnect);
    MVGlobalExtensions::E_AddListener(&event, a, &ConnectListener::OnConnect);
    EXPECT_EQ(MVUtility::GetRuntimeEventCount(event), 2u);
    event.Invoke(nullptr);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b", "a"})) << "a was re-added after b";

    // A null event and a null target are both ignored by the helpers: neither call fails, and the
    // count stays at 2.
    MVUtility::AddEventListener(static_cast<MVRuntimeEvents::MVPeltoCharacterEvent*>(nullptr), a,
                                &ConnectListener::OnConnect);
    MVGlobalExtensions::E_AddListener(&event, static_cast<ConnectListener*>(nullptr),
                                      &ConnectListener::OnConnect);
    EXPECT_EQ(MVUtility::GetRuntimeEventCount(event), 2u);
}

TEST_F(MVRuntimeEventsTest, AfterASceneReloadOnlyTheNewListenersAreCalled) {
    // The event lives for the process; every engine's end drops its listeners.
    ASSERT_EQ(MVUtility::GetRuntimeEventCount(MVRuntimeEvents::OnConnectCharacter()), 0u)
        << "nothing listed from an earlier test";
    harness.Load("EventListeners");
    harness.Step(1);
    MVRuntimeEvents::OnConnectCharacter().Invoke(nullptr);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first", "second"}));

    // The second load brings two new listeners beside the two destroyed ones, so four are listed
    // but only the two live ones may be called.
    harness.Load("EventListeners");
    harness.Step(1);
    Calls().clear();
    MVRuntimeEvents::OnConnectCharacter().Invoke(nullptr);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first", "second"}))
        << "the old scene's listeners are skipped";
    EXPECT_EQ(MVUtility::GetRuntimeEventCount(MVRuntimeEvents::OnConnectCharacter()), 4u)
        << "the destroyed listeners stay listed";
}

TEST_F(MVRuntimeEventsTest, RaisingSurvivesListenersThatDestroyAddOrRemoveMeanwhile) {
    auto& event = MVRuntimeEvents::OnConnectCharacter();
    Meddler* meddler = engine::SceneObject::Create("meddler")->AddComponent<Meddler>();
    MVUtility::AddEventListener(event, meddler, &Meddler::OnConnect);
    ConnectListener* victim = Listener("victim");
    Listener("after");
    meddler->victim = victim->sceneObject();
    auto* late = engine::SceneObject::Create("late")->AddComponent<ConnectListener>();
    // Setting the label after the component is added is fine here, because OnConnect reads it only
    // when the event calls.
    late->label = "late";
    meddler->late = late;

    // The meddler comes first, destroys the victim and adds late, so this round gives meddler,
    // after. The next round no longer has the meddler and reaches late at the end.
    event.Invoke(nullptr);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"meddler", "after"}))
        << "the destroyed listener is skipped, the one added meanwhile waits";
    Calls().clear();
    event.Invoke(nullptr);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"after", "late"})) << "the meddler removed itself";
}

TEST_F(MVRuntimeEventsTest, EveryEventCarriesItsArgument) {
    int calls = 0;
    MVRuntimeEvents::OnStartGame().AddListener([&calls] { ++calls; });
    // Counts only if the null item arrives as null, so start, item and object add one each and
    // make 3. The end and retry events have no listener and add nothing.
    MVRuntimeEvents::OnGetItem().AddListener([&calls](FallingItem* item) { calls += item == nullptr; });
    MVRuntimeEvents::OnVisibleObjectDown().AddListener([&calls](MVWorldObject*) { ++calls; });
    MVRuntimeEvents::OnStartGame().Invoke();
    MVRuntimeEvents::OnGetItem().Invoke(nullptr);
    MVRuntimeEvents::OnVisibleObjectDown().Invoke(nullptr);
    MVRuntimeEvents::OnEndGame().Invoke();
    MVRuntimeEvents::OnRetryGame().Invoke();
    EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace morvella
