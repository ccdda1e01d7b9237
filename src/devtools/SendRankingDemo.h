#pragma once
// Backend demo: sends the number typed in its field as "Test_1" for a throw-away account. A
// login that times out leaves it busy (clicks do nothing) until ResetSending runs.
//
//   {"type": "SendRankingDemo", "scoreInputField": "Score", "sendButton": "Send"}

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace morvella {

class SendRankingDemo : public engine::Component {
public:
    void OnClickSend();
    /// Lets a click send again after a time-out.
    void ResetSending() { _sending = false; }
    bool isSending() const { return _sending; }
    /// The value a click sends: the field as a whole number, 0 when it is none, 100 without a field.
    int ValueToSend() const;

    void set_scoreInputField(engine::InputField* field) { _scoreInputField = field; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Routine Send(int value);

    engine::Ref<engine::InputField> _scoreInputField;
    engine::Ref<engine::Button> _sendButton;
    bool _sending = false;
};

}  // namespace morvella
