#pragma once
// Backend demo: shows the next throw-away id and, on a click, makes an account with it (logged
// in or not), then shows a new one.
//
//   {"type": "CreateAccountDemo", "guidText": "Guid", "createButton": "Create"}

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace morvella {

class CreateAccountDemo : public engine::Component {
public:
    void OnClickCreate();
    /// The id shown and sent next (empty until it starts with a label).
    const std::string& guid() const { return _guid; }
    void set_guidText(engine::Text* text) { _guidText = text; }

    void Reflect(engine::Reflector& r) override { r("guidText", _guidText)("createButton", _createButton); }

protected:
    void Start() override;

private:
    void ShowNextGuid();

    engine::Ref<engine::Text> _guidText;
    engine::Ref<engine::Button> _createButton;
    std::string _guid;
};

}  // namespace morvella
