/*
 * Checks that listeners on buttons and toggles are kept once per pair of owner and method, however
 * often they are added. A small form component counts the calls it receives, and pressing the
 * button or switching the toggle drives it. Listeners whose owner has been destroyed must be
 * passed over without disturbing later ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/helpers/MVGlobalExtensions.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UI.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using engine::SceneObject;

class Form : public engine::Component {
public:
    int clicks = 0;
    std::vector<bool> changes;
    void OnClicked() { ++clicks; }
    // Adds 100 so that a single total shows how often each of the two methods ran.
    void OnOther() { clicks += 100; }
    void OnChanged(bool on) { changes.push_back(on); }
};

class ControlListenerTest : public ::testing::Test {
protected:
    testing::Harness harness;
};

TEST_F(ControlListenerTest, AClickListenerAddedThreeTimesIsCalledOnce) {
    auto* button = SceneObject::Create("button")->AddComponent<engine::Button>();
    auto* form = SceneObject::Create("form")->AddComponent<Form>();
    for (int i = 0; i < 3; ++i) MVGlobalExtensions::E_AddClickListener(button, form, &Form::OnClicked);
    button->Press();
    EXPECT_EQ(form->clicks, 1);

    MVGlobalExtensions::E_AddClickListener(button, form, &Form::OnOther);
    button->Press();
    // The second press calls both methods: 1 + 1 + 100 = 102.
    EXPECT_EQ(form->clicks, 102) << "another method is another listener";

    auto* other = SceneObject::Create("other")->AddComponent<Form>();
    MVGlobalExtensions::E_AddClickListener(button, other, &Form::OnClicked);
    // A null button is accepted and nothing is added. The template arguments are spelled out
    // because they cannot be deduced from nullptr.
    MVGlobalExtensions::E_AddClickListener<Form, Form>(nullptr, form, &Form::OnClicked);
    button->Press();
    EXPECT_EQ(other->clicks, 1);
    // The third press adds 101 once more, so the same method on another owner did not replace this
    // form's listener.
    EXPECT_EQ(form->clicks, 203);
}

TEST_F(ControlListenerTest, ADestroyedOwnerIsSkipped) {
    auto* button = SceneObject::Create("button")->AddComponent<engine::Button>();
    auto* form = SceneObject::Create("form")->AddComponent<Form>();
    MVGlobalExtensions::E_AddClickListener(button, form, &Form::OnClicked);
    engine::Destroy(form->sceneObject());
    // Destruction waits for the end of the frame, so the step is needed before the form is really
    // gone.
    harness.Step(1);
    button->Press();  // must not reach the freed form

    auto* next = SceneObject::Create("next")->AddComponent<Form>();
    MVGlobalExtensions::E_AddClickListener(button, next, &Form::OnClicked);
    button->Press();
    EXPECT_EQ(next->clicks, 1);
}

TEST_F(ControlListenerTest, AChangedListenerGetsTheNewStateOnce) {
    auto* toggle = SceneObject::Create("toggle")->AddComponent<engine::Toggle>();
    auto* form = SceneObject::Create("form")->AddComponent<Form>();
    MVGlobalExtensions::E_AddChangedListener(toggle, form, &Form::OnChanged);
    MVGlobalExtensions::E_AddChangedListener(toggle, form, &Form::OnChanged);
    toggle->set_isOn(true);
    toggle->set_isOn(false);
    // Adding the listener twice would give four entries if duplicates were kept. The order also
    // shows that each change passes on the new state.
    EXPECT_EQ(form->changes, (std::vector<bool>{true, false}));
    MVGlobalExtensions::E_AddChangedListener<Form, Form>(nullptr, form, &Form::OnChanged);
}

}  // namespace
}  // namespace morvella
