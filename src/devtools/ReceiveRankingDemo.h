#pragma once
// Backend demo: reads every statistic of a throw-away account and shows the first one as
// name, value and version, or "Not found Statistics".
//
//   {"type": "ReceiveRankingDemo", "displayText": "Result", "button": "Go"}

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace morvella {

class ReceiveRankingDemo : public engine::Component {
public:
    void OnClick() { StartRoutine(Run()); }

    void set_displayText(engine::Text* text) { _displayText = text; }

    void Reflect(engine::Reflector& r) override { r("displayText", _displayText)("button", _button); }

protected:
    void Start() override;

private:
    engine::Routine Run();

    engine::Ref<engine::Text> _displayText;
    engine::Ref<engine::Button> _button;
};

}  // namespace morvella
