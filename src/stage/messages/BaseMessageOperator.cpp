/*
 * Links an operator to its post at Start, so that each message reaches the derived class's
 * ProcessMessage.
 */
#include "stage/messages/BaseMessageOperator.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/messages/BaseMessagePost.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseMessageOperator);

void BaseMessageOperator::Reflect(engine::Reflector& r) {
    r("_post", _post);
}

void BaseMessageOperator::Start() {
    BaseMessagePost* post = _post.get();
    auto stream = post ? post->GetMessageObservable() : std::nullopt;
    if (!stream) return;
    // The callback holds a Ref instead of the raw pointer; a message that finds the operator gone
    // is dropped.
    engine::Ref<BaseMessageOperator> self(this);
    stream
        ->Subscribe([self](const std::string& message) {
            if (BaseMessageOperator* op = self.get()) op->ProcessMessage(message);
        })
        .AddTo(this);
}

}  // namespace morvella
