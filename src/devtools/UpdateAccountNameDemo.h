#pragma once
// Backend demo: renames a throw-away account to the typed name, or to a sample name when the
// field is missing or empty.
//
//   {"type": "UpdateAccountNameDemo", "nameInputField": "Name", "button": "Rename"}

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace morvella {

class UpdateAccountNameDemo : public engine::Component {
public:
    static constexpr const char* kSampleName = "DemoPlayer";

    void OnClick();
    bool isRunning() const { return _running; }
    void set_nameInputField(engine::InputField* field) { _nameInputField = field; }

    void Reflect(engine::Reflector& r) override { r("nameInputField", _nameInputField)("button", _button); }

protected:
    void Start() override;

private:
    engine::Routine Run(const std::string& name);

    engine::Ref<engine::InputField> _nameInputField;
    engine::Ref<engine::Button> _button;
    bool _running = false;
};

}  // namespace morvella
