/*
 * Edits one line of text from the keyboard while the field has the focus. In each frame the
 * focused field takes the queued typed text, filters it character by character against the content
 * type and the limit, and hands the result to Change. Apart from loading, text is replaced only
 * through Change, which cuts it, drops out when nothing differs, redraws the label and
 * placeholder, and then tells listeners if asked to. An edit begins in ActivateInputField and ends
 * in DeactivateInputField, both of which do nothing when the focus is already as wanted.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/Utf8.h"

namespace engine {

MV_REGISTER_COMPONENT(InputField);

void InputField::InjectText(const std::string& text) {
    UIModule::Get().QueueTypedText(text);
}

std::string InputField::Limited(std::string text) const {
    // Line breaks go before the cut so that they use up none of the limit: with a limit of 3,
    // "a\nbcd" becomes "abcd" and then "abc".
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    if (_characterLimit > 0) text = std::string(utf8::PrefixOfUtf16Length(text, _characterLimit));
    return text;
}

void InputField::Change(std::string text, bool notify) {
    text = Limited(std::move(text));
    // Compared after the cut, so setting "abcd" on a field limited to 3 that holds "abc" is no
    // change. This also lets Update call here every frame without waking listeners.
    if (text == _text) return;
    _text = std::move(text);
    Refresh();
    if (notify) _onValueChanged.Invoke(_text);
}

void InputField::set_text(std::string text) {
    Change(std::move(text), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Change(std::move(text), false);
}

void InputField::set_characterLimit(int limit) {
    _characterLimit = limit < 0 ? 0 : limit;
    Change(_text, true);
}

void InputField::set_textComponent(Text* text) {
    _textComponent = text;
    Refresh();
}

void InputField::set_placeholder(Graphic* placeholder) {
    _placeholder = placeholder;
    Refresh();
}

void InputField::Refresh() {
    if (Text* label = _textComponent.get()) {
        label->set_richText(false);  // typed text is shown as typed, tags and all
        // One star for each 16-bit unit, so a character beyond U+FFFF shows as two.
        if (_contentType == ContentType::Password)
            label->set_text(std::string(utf8::Utf16Length(_text), '*'));
        else
            label->set_text(_text);
    }
    if (Graphic* placeholder = _placeholder.get()) placeholder->set_enabled(_text.empty());
}

bool InputField::Accepts(char32_t c, const std::string& before) const {
    // Control characters are refused for every content type, Standard included.
    if (c < 0x20 || c == 0x7F) return false;
    switch (_contentType) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::IntegerNumber:
            // `before` holds what was already accepted in this frame too, so "1-2" typed into an
            // empty field gives "12".
            return (c >= '0' && c <= '9') || (c == '-' && before.empty());
        case ContentType::DecimalNumber:
            return (c >= '0' && c <= '9') || (c == '-' && before.empty()) ||
                   (c == '.' && before.find('.') == std::string::npos);
        case ContentType::Alphanumeric:
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    return false;
}

void InputField::ActivateInputField() {
    if (_focused || !IsInteractable()) return;
    // Set before the selection is made, so that a call back into this method from there returns at
    // once.
    _focused = true;
    _textAtFocus = _text;
    UIModule& module = UIModule::Get();
    module.TakeTypedText();  // what was typed before the focus is not for this field
    module.SetTextInputActive(true);
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(sceneObject());
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the listeners run: one that calls this again, or a deselect that follows,
    // finds no edit to end, and end-edit is heard once.
    _focused = false;
    if (UIModule* module = UIModule::Current()) module->SetTextInputActive(false);
    _onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button == PointerButton::Left) ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    Selectable::Update();
    if (!_focused) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    std::string typed = UIModule::Get().TakeTypedText();
    std::string text = _text;
    int limit = _characterLimit;
    // utf8::Next moves `i` on, so a refused character is passed over by a plain continue.
    for (size_t i = 0; i < typed.size();) {
        char32_t c = utf8::Next(typed, i);
        if (!Accepts(c, text)) continue;
        std::string next = text;
        utf8::Append(next, c);
        // With a limit of 3 and "ab" present, a character of two units would make 4 and is
        // skipped, but a following "c" makes 3 and goes in.
        if (limit > 0 && utf8::Utf16Length(next) > limit)
            continue;  // a later, shorter character may still fit
        text = std::move(next);
    }
    // Backspace acts after the typed text: "ab" and Backspace in one frame leave "a".
    if (Input::GetKeyDown(KeyCode::Backspace) && !text.empty()) text.erase(utf8::LastCharacterStart(text));
    Change(text, true);
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // The old text goes back before the edit ends, so end-edit listeners receive the restored
        // text.
        Change(_textAtFocus, true);
        DeactivateInputField();
    } else if (Input::GetKeyDown(KeyCode::Return)) {
        DeactivateInputField();
    }
}

void InputField::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r("_text", _text)("_characterLimit", _characterLimit)("_contentType", _contentType);
    r("_textComponent", _textComponent)("_placeholder", _placeholder);
    r("_onValueChanged", _onValueChanged)("_onEndEdit", _onEndEdit);
    // Loaded values bypass the setters, so the limit is clamped first and the text then cut to it.
    // No listener is told, and the label follows at the next Refresh, such as the one in OnEnable.
    if (r.reading()) {
        _characterLimit = _characterLimit < 0 ? 0 : _characterLimit;
        _text = Limited(_text);
    }
}

}  // namespace engine
