#pragma once
// A one-shot marker in the level: when the activation box reaches it, it posts its message.
//
//   {"type": "ActivationEventTrigger", "_message": "CitySky"}

#include <string>

#include "stage/activation/BaseActivatedObject.h"

namespace morvella {

class ActivationEventTrigger : public BaseActivatedObject {
public:
    void Activate() override;
    const std::string& message() const { return _message; }

    void Reflect(engine::Reflector& r) override;

private:
    std::string _message;
};

}  // namespace morvella
