#pragma once
// The name entry: a yes/no dialog with a text field. Each show sets the field's limit to the
// game settings' longest name and clears it; Yes is taken only for a name of valid length
// (16-bit units); the typed text is copied into `inputedText` on hide, whatever the answer.
//
//   {"type": "InputFieldForm", "_inputField": "InputName/Root/Panel/Field", ...ConditionForm's fields}

#include <string>
#include <string_view>

#include "engine/ui/InputField.h"
#include "ui/forms/ConditionForm.h"

namespace morvella {

class InputFieldForm : public ConditionForm {
public:
    const std::string& inputedText() const { return _inputedText; }
    void set_inputedText(std::string text) { _inputedText = std::move(text); }
    engine::InputField* inputField() const { return _inputField.get(); }

    /// Not empty, and between the settings' shortest and longest name in 16-bit units.
    static bool IsValidString(std::string_view str);

    void OnBeganToShow() override;
    void OnBeganToHide() override;
    bool IsValidCondition() override;

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::InputField> _inputField;
    std::string _inputedText;
};

}  // namespace morvella
