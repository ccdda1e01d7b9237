#pragma once
// Hears the messages of its post, from its first frame on. The base does nothing with them.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "stage/messages/BaseMessagePost.h"

namespace morvella {

class BaseMessageOperator : public engine::Component {
public:
    virtual void ProcessMessage(const std::string& /*message*/) {}

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

    engine::Ref<BaseMessagePost> _post;
};

}  // namespace morvella
