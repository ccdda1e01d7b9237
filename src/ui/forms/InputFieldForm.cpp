/*
 * Applies the name length rules twice: as the field's limit while typing, and again when
 * ConditionForm's Yes handler asks IsValidCondition. Without game settings the bounds are 4 and
 * 10.
 */
#include "ui/forms/InputFieldForm.h"

#include "core/settings/MVGameSettings.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Utf8.h"

namespace morvella {
namespace {

int MinNameLength() {
    const MVGameSettings* settings = MVGameSettings::main();
    return settings ? settings->minNameLength() : 4;
}

int MaxNameLength() {
    const MVGameSettings* settings = MVGameSettings::main();
    return settings ? settings->maxNameLength() : 10;
}

}  // namespace

MV_REGISTER_COMPONENT(InputFieldForm);

void InputFieldForm::Reflect(engine::Reflector& r) {
    ConditionForm::Reflect(r);
    r("_inputField", _inputField);
}

bool InputFieldForm::IsValidString(std::string_view str) {
    if (str.empty()) return false;
    // Counts UTF-16 units, not bytes: with bounds 4 and 10, "Zoë" is 3 units in 4 bytes and fails,
    // while two emoji of two units each pass.
    const int length = static_cast<int>(engine::utf8::Utf16Length(str));
    return length >= MinNameLength() && length <= MaxNameLength();
}

void InputFieldForm::OnBeganToShow() {
    if (engine::InputField* field = _inputField.get()) {
        field->set_characterLimit(MaxNameLength());
        field->set_text("");
    }
}

void InputFieldForm::OnBeganToHide() {
    if (engine::InputField* field = _inputField.get()) _inputedText = field->text();
}

bool InputFieldForm::IsValidCondition() {
    engine::InputField* field = _inputField.get();
    // Without a field, Yes is refused.
    return field && IsValidString(field->text());
}

}  // namespace morvella
