#pragma once
// A one-line text entry. A click gives it the focus; typed text then goes in, each character
// only while the text stays within `_characterLimit` 16-bit units (0: no limit; a character
// beyond U+FFFF counts two and is never split) and fits `_contentType`; Backspace takes the
// last character off; Return ends the edit, Escape ends it and puts the text back as it was;
// a press elsewhere ends it too. `_textComponent` shows the text (as written, never as tags;
// stars for a password), `_placeholder` shows while it is empty.
//
//   {"type": "InputField", "_textComponent": "Text", "_placeholder": "Placeholder", "_characterLimit": 10,
//    "_onEndEdit": [{"target": "NameForm", "method": "OnNameEntered"}]}

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Text;

enum class ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2, Alphanumeric = 3, Password = 4 };

class InputField : public Selectable, public IPointerClickHandler {
public:
    const std::string& text() const { return _text; }
    /// Cut to the character limit; tells value-changed listeners when it changes.
    void set_text(std::string text);
    void SetTextWithoutNotify(std::string text);
    int characterLimit() const { return _characterLimit; }
    /// Also cuts the text already there.
    void set_characterLimit(int limit);
    ContentType contentType() const { return _contentType; }
    void set_contentType(ContentType type) { _contentType = type; }
    Text* textComponent() const { return _textComponent.get(); }
    void set_textComponent(Text* text);
    Graphic* placeholder() const { return _placeholder.get(); }
    void set_placeholder(Graphic* placeholder);

    bool isFocused() const { return _focused; }
    void ActivateInputField();
    /// Ends the edit (end-edit listeners hear the text).
    void DeactivateInputField();

    UIEvent<std::string>& onValueChanged() { return _onValueChanged; }
    UIEvent<std::string>& onEndEdit() { return _onEndEdit; }

    /// Text as if typed on the keyboard, taken by the focused field in the next frame (tests).
    static void InjectText(const std::string& text);

    void OnPointerClick(PointerEventData& data) override;
    void OnDeselect() override;
    void Reflect(Reflector& r) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool Accepts(char32_t c, const std::string& before) const;
    std::string Limited(std::string text) const;
    void Change(std::string text, bool notify);
    void Refresh();

    std::string _text;
    int _characterLimit = 0;
    ContentType _contentType = ContentType::Standard;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    UIEvent<std::string> _onValueChanged;
    UIEvent<std::string> _onEndEdit;
    bool _focused = false;
    std::string _textAtFocus;
};

}  // namespace engine
