/*
 * Builds a new list of items from the template at each opening and destroys it at closing, so
 * changed options appear the next time it opens. An item leads through Choose to Hide and then
 * set_value, which updates the caption and tells the listeners. Update watches for presses
 * elsewhere. Clamp keeps _value a usable index, which RefreshShownValue relies on when it reads
 * the option.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

MV_REGISTER_COMPONENT(Dropdown);

int Dropdown::Clamp(int value) const {
    // Without options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. With three options, 7 becomes 2 and -4 becomes 0.
    if (_options.empty()) return 0;
    return std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
}

void Dropdown::set_options(std::vector<DropdownOption> options) {
    _options = std::move(options);
    // A shorter list can move the choice without telling the listeners: index 4 becomes 1 when two
    // options are left.
    _value = Clamp(_value);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) _options.push_back({t});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::set_value(int value) {
    value = Clamp(value);
    // Compared after clamping: with three options and 2 chosen, asking for 9 changes nothing and
    // calls no listener.
    if (value == _value) return;
    _value = value;
    RefreshShownValue();
    _onValueChanged.Invoke(_value);
}

void Dropdown::SetValueWithoutNotify(int value) {
    _value = Clamp(value);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = _captionText.get())
        caption->set_text(_options.empty() ? std::string() : _options[static_cast<size_t>(_value)].text);
}

void Dropdown::set_captionText(Text* text) {
    _captionText = text;
    RefreshShownValue();
}

void Dropdown::Start() {
    if (RectTransform* t = _template.get()) t->sceneObject()->SetActive(false);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // A list left open would no longer be closed by Update.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left || !IsInteractable()) return;
    if (isExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    RectTransform* templ = _template.get();
    if (isExpanded() || !templ || !IsInteractable()) return;
    SceneObject* list = Instantiate(templ->sceneObject(), templ->transform().parent());
    list->set_name("Dropdown List");
    Transform* prototype = list->transform().Find("Item");
    if (!prototype) prototype = list->transform().Find("Viewport/Content/Item");
    if (prototype) {
        // The copies go beside the prototype, which is removed once all are made, so only real
        // options remain.
        Transform* content = prototype->parent();
        for (size_t i = 0; i < _options.size(); ++i) {
            SceneObject* item = Instantiate(prototype->sceneObject(), content);
            item->set_name("Item " + std::to_string(i));
            if (Text* label = item->GetComponentInChildren<Text>(true)) label->set_text(_options[i].text);
            int index = static_cast<int>(i);
            Ref<Dropdown> self(this);
            if (Toggle* toggle = item->GetComponent<Toggle>()) {
                // Set silently and before the listener is added, so building the list does not
                // count as a choice.
                toggle->SetIsOnWithoutNotify(index == _value);
                // The toggle's new state is ignored: clicking the item already on still closes the
                // list.
                toggle->onValueChanged().AddListener([self, index](const bool&) {
                    if (self) self->Choose(index);
                });
            } else if (Button* button = item->GetComponent<Button>()) {
                button->onClick().AddListener([self, index] {
                    if (self) self->Choose(index);
                });
            }
            item->SetActive(true);
        }
        DestroyImmediate(prototype->sceneObject());
    }
    list->SetActive(true);
    _list = list;
    _shownFrame = Time::frameCount();
}

void Dropdown::Hide() {
    if (SceneObject* list = _list.get()) Destroy(list);
    // isExpanded turns false at once, whatever becomes of the list object.
    _list = nullptr;
}

void Dropdown::Choose(int index) {
    // Closed first, so listeners run with no list open and may open it again.
    Hide();
    set_value(index);
}

void Dropdown::Update() {
    Selectable::Update();
    SceneObject* list = _list.get();
    // A press in the frame that opened the list must not close it again.
    if (!list || _shownFrame == Time::frameCount()) return;
    // A press outside the list and the drop-down itself closes the list.
    EventSystem* events = EventSystem::current();
    std::vector<Vector2> presses;
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began) presses.push_back(t.position);
    // When the mouse plays a finger, its press is already among the touches.
    if (!Input::simulateTouchWithMouse() && Input::GetMouseButtonDown(0))
        presses.push_back(Input::mousePosition());
    for (Vector2 at : presses) {
        SceneObject* hit = events ? events->Raycast(at) : nullptr;
        // The drop-down counts as inside because its own click closes the list; closing at the
        // press would make that click open it again.
        bool inside = hit && (hit->transform().IsChildOf(&list->transform()) ||
                              hit->transform().IsChildOf(&transform()) || hit == sceneObject());
        if (!inside) {
            Hide();
            return;
        }
    }
}

void Dropdown::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r("_options", _options)("_value", _value)("_captionText", _captionText)("_template", _template);
    r("_onValueChanged", _onValueChanged);
    // Done after the options are read, since the range depends on them.
    if (r.reading()) _value = Clamp(_value);
}

}  // namespace engine
