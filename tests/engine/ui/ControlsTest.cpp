/*
 * Drives a button, toggles, a drop-down, text fields and a scroll view with injected touches, keys
 * and text, and checks what they report and how they look. A widget test builds a Harness, then
 * the form, then its control, and steps a frame before the first touch so that the control is laid
 * out where the touch will fall. The canvas shows at half scale on 540 x 960 pixels, so sizes in
 * units are twice those in touch pixels. The last test needs no scene.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/UIModule.h"

namespace engine {
namespace {

using morvella::testing::Harness;
using namespace uitest;

/// Receives handlers bound in data.
class Listener : public Component {
public:
    int clicks = 0;
    std::vector<bool> toggled;
    void OnClicked() { ++clicks; }
    void OnToggled(bool on) { toggled.push_back(on); }
};
MV_REGISTER_METHOD(Listener, OnClicked);
MV_REGISTER_METHOD(Listener, OnToggled);

struct Form {
    Canvas* canvas;
    EventSystem* events;
    Listener* listener;
};

Form MakeForm() {
    Form f{};
    f.canvas = MakeCanvas(540, 960);
    f.events = SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    f.listener = SceneObject::Create("Listener")->AddComponent<Listener>();
    return f;
}

// Anchors and pivot sit at the parent's centre, so the position is an offset from there in units:
// {0, 0} is pixel (270, 480) on the form's canvas and {0, 400} is (270, 680).
template <class T>
T* MakeControl(Transform& parent, const std::string& name, Vector2 position, Vector2 size = {200, 100}) {
    auto* rt = MakeElement(name, parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size});
    auto* image = rt->sceneObject()->AddComponent<Image>();
    T* control = rt->sceneObject()->AddComponent<T>();
    control->set_targetGraphic(image);
    return control;
}

BoundEvent::Call Bound(SceneObject* target, const char* method) {
    BoundEvent::Call call;
    call.target = target;
    call.method = method;
    return call;
}

TEST(Button, ClicksReachBoundHandlersAndListenersWhileInteractable) {
    Harness harness;
    Form f = MakeForm();
    auto* button = MakeControl<Button>(f.canvas->transform(), "Button", {0, 0});
    button->onClick().calls().push_back(Bound(f.listener->sceneObject(), "OnClicked"));
    int heard = 0;
    button->onClick().AddListener([&] { ++heard; });
    harness.Step();

    Tap(harness, {270, 480});
    EXPECT_EQ(f.listener->clicks, 1);
    EXPECT_EQ(heard, 1);
    // The button is 50 pixels high, from 455 to 505, so a release at 700 is outside it and the
    // count stays at 1.
    Swipe(harness, {270, 480}, {270, 700}, 3);  // released away from it
    EXPECT_EQ(heard, 1);

    // Pressed, it is tinted with the pressed colour (after its fade).
    InputInjector::Touch(1, TouchPhase::Began, {270, 480});
    harness.Step(10);
    Color pressed = button->targetGraphic()->drawColor();
    EXPECT_NEAR(pressed.r, button->colors().pressedColor.r, 0.01f);
    // This release is over the button, so it makes the second click, which the count of 2 below
    // includes.
    InputInjector::Touch(1, TouchPhase::Ended, {270, 480});
    harness.Step();

    // The group sits on the button's own object. Once it is not interactable, neither a tap nor a
    // Press from code may add to the count.
    auto* group = button->sceneObject()->AddComponent<CanvasGroup>();
    group->set_interactable(false);
    Tap(harness, {270, 480});
    button->Press();
    EXPECT_EQ(heard, 2);
    harness.Step(10);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
    EXPECT_NEAR(button->targetGraphic()->drawColor().a, button->colors().disabledColor.a, 0.01f);
}

TEST(Toggle, ClicksFlipAndGroupsKeepOneOn) {
    Harness harness;
    Form f = MakeForm();
    auto* groupObject = MakeElement("Group", f.canvas->transform());
    auto* group = groupObject->sceneObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // The three stand at pixel x 120, 270 and 420 and are 100 pixels wide, so a tap at one
        // centre cannot reach a neighbour.
        auto* t =
            MakeControl<Toggle>(f.canvas->transform(), "Toggle" + std::to_string(i), {-300.0f + 300 * i, 0});
        auto* check = MakeElement("Check", t->transform());
        t->set_graphic(check->sceneObject()->AddComponent<Image>());
        t->set_group(group);
        toggles.push_back(t);
    }
    // Bound before the first step, so that the switch-on the group makes in that step is recorded
    // too.
    toggles[0]->onValueChanged().calls().push_back(Bound(f.listener->sceneObject(), "OnToggled"));
    auto* solo = MakeControl<Toggle>(f.canvas->transform(), "Solo", {0, 400});
    std::vector<bool> soloValues;
    solo->onValueChanged().AddListener([&](const bool& on) { soloValues.push_back(on); });
    harness.Step();
    EXPECT_TRUE(toggles[0]->isOn());  // a group that may not be all off turns the first on

    auto at = [&](Toggle* t) { return ScreenCentre(*t->sceneObject()->GetComponent<RectTransform>()); };
    Tap(harness, at(solo));
    Tap(harness, at(solo));
    EXPECT_EQ(soloValues, (std::vector<bool>{true, false}));

    Tap(harness, at(toggles[2]));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_FALSE(toggles[0]->graphic()->enabled());
    EXPECT_TRUE(toggles[2]->graphic()->enabled());
    Tap(harness, at(toggles[2]));  // the only one on stays on
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(f.listener->toggled,
              (std::vector<bool>{true, false}));  // on by the group at the start, then off
    group->set_allowSwitchOff(true);
    Tap(harness, at(toggles[2]));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST(Dropdown, OpensChoosesAndCloses) {
    Harness harness;
    Form f = MakeForm();
    auto* dropdown = MakeControl<Dropdown>(f.canvas->transform(), "Dropdown", {0, 300}, {400, 100});
    auto* caption = MakeElement("Label", dropdown->transform())->sceneObject()->AddComponent<Text>();
    dropdown->set_captionText(caption);
    // The list: a panel below the drop-down with one item prototype.
    auto* templ =
        MakeElement("Template", dropdown->transform(), {{0, 0}, {1, 0}, {0.5f, 1}, {0, 0}, {0, 400}});
    templ->sceneObject()->AddComponent<Image>();
    auto* layout = templ->sceneObject()->AddComponent<VerticalLayoutGroup>();
    // Without this the group could share the 400-unit panel out among the items, and the tap below
    // relies on items of exactly 100 units.
    layout->set_childForceExpandHeight(false);
    auto* item = MakeElement("Item", templ->transform(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}});
    item->sceneObject()->AddComponent<LayoutElement>()->set_preferredHeight(100);
    item->sceneObject()->AddComponent<Image>();
    item->sceneObject()->AddComponent<Toggle>();
    MakeElement("ItemLabel", item->transform())->sceneObject()->AddComponent<Text>();
    dropdown->set_templateRect(templ);
    dropdown->AddOptions({"English", "日本語", "Русский"});
    std::vector<int> chosen;
    dropdown->onValueChanged().AddListener([&](const int& v) { chosen.push_back(v); });
    harness.Step();
    // The first step hides the prototype and shows option 0 in the caption, without reporting a
    // choice: chosen holds just the 2 picked later.
    EXPECT_FALSE(templ->sceneObject()->activeSelf());
    EXPECT_EQ(caption->text(), "English");

    Vector2 head = ScreenCentre(*dropdown->sceneObject()->GetComponent<RectTransform>());
    Tap(harness, head);
    ASSERT_TRUE(dropdown->isExpanded());
    // Items sit 100 units (50 pixels) apart below the head, the first right under it.
    Tap(harness, head - Vector2{0, 25 + 25 + 50 * 2});
    // The head is centred at y 630, so the tap was at 480. The items span 605 to 555, 555 to 505
    // and 505 to 455, so it hit the middle of the third, index 2.
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text(), "Русский");
    EXPECT_EQ(chosen, std::vector<int>{2});

    Tap(harness, head);
    ASSERT_TRUE(dropdown->isExpanded());
    Tap(harness, {20, 20});  // elsewhere: closes, no choice
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(chosen, std::vector<int>{2});
    dropdown->set_value(9);
    EXPECT_EQ(dropdown->value(), 2);
}

TEST(InputField, LimitsCountSixteenBitUnitsAndNeverSplitACharacter) {
    Harness harness;
    Form f = MakeForm();
    auto* field = MakeControl<InputField>(f.canvas->transform(), "Field", {0, 0}, {500, 100});
    auto* label = MakeElement("Text", field->transform())->sceneObject()->AddComponent<Text>();
    auto* placeholder = MakeElement("Placeholder", field->transform())->sceneObject()->AddComponent<Text>();
    field->set_textComponent(label);
    field->set_placeholder(placeholder);
    // The limit counts UTF-16 units: a plain letter takes 1, and the face U+1F600 takes 2, as a
    // surrogate pair.
    field->set_characterLimit(5);
    std::vector<std::string> ended;
    field->onEndEdit().AddListener([&](const std::string& t) { ended.push_back(t); });
    harness.Step();
    EXPECT_TRUE(placeholder->enabled());

    // Nothing has the focus yet, so this text must be dropped; kept, it would use up the five
    // units before the real input.
    InputField::InjectText("ignored before the focus");
    Tap(harness, {270, 480});
    ASSERT_TRUE(field->isFocused());
    InputField::InjectText("ab\U0001F600\U0001F600c<b>");  // 1 + 1 + 2 + (2: too many) + 1, then full
    harness.Step();
    EXPECT_EQ(field->text(), "ab\U0001F600c");
    EXPECT_EQ(label->text(), field->text());
    EXPECT_FALSE(label->richText());
    EXPECT_FALSE(placeholder->enabled());
    // Backspace is released and a frame stepped so that the second press counts as a new one. The
    // first removes the c, the second the whole face, both its units, which leaves ab.
    InputInjector::Key(KeyCode::Backspace, true);
    harness.Step();
    InputInjector::Key(KeyCode::Backspace, false);
    harness.Step();
    InputInjector::Key(KeyCode::Backspace, true);
    harness.Step();
    InputInjector::Key(KeyCode::Backspace, false);
    EXPECT_EQ(field->text(), "ab");
    InputInjector::Key(KeyCode::Return, true);
    harness.Step();
    InputInjector::Key(KeyCode::Return, false);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"ab"});

    // Set from code the limit still holds, and a lower limit cuts what is there.
    field->set_text("\U0001F600\U0001F600\U0001F600");
    // Three faces need 6 units; two take 4 and a third would pass 5. Under the limit of 3 below,
    // one fits, since a second would make 4.
    EXPECT_EQ(field->text(), "\U0001F600\U0001F600");
    field->set_characterLimit(3);
    EXPECT_EQ(field->text(), "\U0001F600");

    // Zero means no limit: the five characters expected below would not fit the limit of 3 set
    // before.
    field->set_characterLimit(0);
    field->set_text("");
    field->set_contentType(ContentType::IntegerNumber);
    field->ActivateInputField();
    // Digits pass, the a is dropped, and a minus is kept at the start only, so the second one
    // goes.
    InputField::InjectText("-12a3-4");
    harness.Step();
    EXPECT_EQ(field->text(), "-1234");
    Tap(harness, {20, 20});  // a press elsewhere ends the edit
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.back(), "-1234");
}

TEST(InputField, TextInputRunsOnlyWhileAFieldHasTheFocus) {
    Harness harness;
    Form f = MakeForm();
    auto* field = MakeControl<InputField>(f.canvas->transform(), "Field", {0, 0}, {500, 100});
    harness.Step();
    EXPECT_FALSE(UIModule::Get().isTextInputActive());
    field->ActivateInputField();
    EXPECT_TRUE(UIModule::Get().isTextInputActive());
    // A focused field that goes off with its panel stops the typing.
    field->sceneObject()->SetActive(false);
    // Checked with no step after SetActive, so the focus must be given up during that call.
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(UIModule::Get().isTextInputActive());
}

TEST(ScrollRect, DragGlidesAndSpringsBack) {
    Harness harness;
    Form f = MakeForm();
    // A 400 x 400 viewport (200 x 200 pixels) over a 400 x 1200 column of content.
    auto* view = MakeElement("Scroll", f.canvas->transform(),
                             {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
    view->sceneObject()->AddComponent<Image>();
    view->sceneObject()->AddComponent<Mask>();
    auto* scroll = view->sceneObject()->AddComponent<ScrollRect>();
    scroll->set_horizontal(false);
    // Hung from the view's top edge, the content has 1200 - 400 = 800 units to scroll; its
    // anchored y runs from 0 at the top to 800 at the end.
    auto* content = MakeElement("Content", view->transform(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1200}});
    content->sceneObject()->AddComponent<Image>()->set_raycastTarget(false);
    scroll->set_content(content);
    std::vector<Vector2> changes;
    scroll->onValueChanged().AddListener([&](const Vector2& p) { changes.push_back(p); });
    harness.Step();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);

    // A quick upward stroke of 100 pixels (200 units) in five frames, let go while moving.
    Swipe(harness, {270, 400}, {270, 500}, 5, false);
    // Five steps of 20 pixels: the first starts the drag and the other four carry the content 80
    // pixels, 160 units at half scale.
    float held = content->anchoredPosition().y;
    EXPECT_NEAR(held, 160.0f, 0.5f);  // it follows from where the drag began, one 20-pixel step in
    InputInjector::Touch(1, TouchPhase::Ended, {270, 500});
    harness.Step();
    EXPECT_GT(scroll->velocity().y, 100.0f);
    harness.Step(10);
    float gliding = content->anchoredPosition().y;
    EXPECT_GT(gliding, held + 20);
    harness.Step(240);
    EXPECT_EQ(scroll->velocity(), Vector2());
    float rest = content->anchoredPosition().y;
    EXPECT_LE(rest, 800.0f);  // never further than the end
    EXPECT_FALSE(changes.empty());
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - rest / 800.0f, 1e-3f);

    // Pulled past the top, it gives less than the finger, then springs back when let go.
    scroll->set_verticalNormalizedPosition(1);
    harness.Step();
    // The content is already at the top, so 200 units of finger travel must pull it below 0, but
    // by less than 200.
    Swipe(harness, {270, 500}, {270, 400}, 5, false);
    float stretched = content->anchoredPosition().y;
    EXPECT_LT(stretched, 0.0f);
    EXPECT_GT(stretched, -200.0f);
    InputInjector::Touch(1, TouchPhase::Ended, {270, 400});
    harness.Step(90);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f);

    // Clamped views stop at the end.
    scroll->set_movementType(MovementType::Clamped);
    Swipe(harness, {270, 500}, {270, 300}, 5);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.01f);
}

TEST(UIEvent, ListenersChangedDuringADispatchTakeEffectForTheNext) {
    UIEvent<int> event;
    std::vector<std::string> heard;
    int late = 0;
    int self = 0;
    // self gets its id when AddListener returns; captured by reference, it holds that id by the
    // time an Invoke runs the handler.
    self = event.AddListener([&](const int& v) {
        heard.push_back("self " + std::to_string(v));
        event.RemoveListener(self);
        if (late == 0)
            late = event.AddListener([&](const int& w) { heard.push_back("late " + std::to_string(w)); });
    });
    int other = event.AddListener([&](const int& v) { heard.push_back("other " + std::to_string(v)); });
    // The first call runs self and other, though self removes itself, and late waits. The second
    // runs other and then late, in the order they were added; the third runs late alone.
    event.Invoke(1);
    event.Invoke(2);
    event.RemoveListener(other);
    event.Invoke(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"self 1", "other 1", "other 2", "late 2", "late 3"}));
}

}  // namespace
}  // namespace engine
