#pragma once
// A choice of one option from a list. A click opens the list: a copy of `_template` (an
// inactive child laid out as a panel) with one copy of its child "Item" per option, each
// item's Text showing the option and its Toggle on for the chosen one; a click on an item
// chooses it and closes the list, a press anywhere else closes it. `_captionText` shows the
// chosen option. `_onValueChanged` gets the new index.
//
//   {"type": "Dropdown", "_captionText": "Label", "_template": "Template",
//    "_options": [{"text": "English"}, {"text": "日本語"}], "_value": 0}

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Text;
class RectTransform;

struct DropdownOption {
    std::string text;
    void Reflect(Reflector& r) { r("text", text); }
};

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    const std::vector<DropdownOption>& options() const { return _options; }
    void set_options(std::vector<DropdownOption> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    /// The chosen index, within the options (0 without any).
    int value() const { return _value; }
    /// Tells the listeners when it changes.
    void set_value(int value);
    void SetValueWithoutNotify(int value);
    /// Shows the chosen option in the caption.
    void RefreshShownValue();
    Text* captionText() const { return _captionText.get(); }
    void set_captionText(Text* text);
    RectTransform* templateRect() const { return _template.get(); }
    void set_templateRect(RectTransform* rect) { _template = rect; }
    UIEvent<int>& onValueChanged() { return _onValueChanged; }

    bool isExpanded() const { return static_cast<bool>(_list); }
    void Show();
    void Hide();

    void OnPointerClick(PointerEventData& data) override;
    void Reflect(Reflector& r) override;

protected:
    void Start() override;
    void OnDisable() override;
    void Update() override;

private:
    void Choose(int index);
    int Clamp(int value) const;

    std::vector<DropdownOption> _options;
    int _value = 0;
    Ref<Text> _captionText;
    Ref<RectTransform> _template;
    UIEvent<int> _onValueChanged;
    Ref<SceneObject> _list;
    int _shownFrame = -1;
};

}  // namespace engine
