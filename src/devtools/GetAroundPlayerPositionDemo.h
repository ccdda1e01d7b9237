#pragma once
// Backend demo: reads the "Test_1" board around a throw-away account with the backend's own
// count and shows one line per entry: position, display name, value.
//
//   {"type": "GetAroundPlayerPositionDemo", "displayText": "Result", "button": "Go"}

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace morvella {

class GetAroundPlayerPositionDemo : public engine::Component {
public:
    void OnClick() { StartRoutine(Run()); }

    void Reflect(engine::Reflector& r) override { r("displayText", _displayText)("button", _button); }

protected:
    void Start() override;

private:
    engine::Routine Run();

    engine::Ref<engine::Text> _displayText;
    engine::Ref<engine::Button> _button;
};

}  // namespace morvella
