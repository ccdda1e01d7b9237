// The message post, its operators and the marker that posts.
#include "engine/scene/Reflect.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/GameMain.h"
#include "stage/activation/ActivationEventTrigger.h"
#include "stage/messages/GameStateMessageOperator.h"
#include "stage/messages/MessagePost.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseMessagePost);
MV_REGISTER_COMPONENT(MessagePost);
MV_REGISTER_COMPONENT(BaseMessageOperator);
MV_REGISTER_COMPONENT(GameStateMessageOperator);
MV_REGISTER_COMPONENT(ActivationEventTrigger);
MV_REGISTER_COMPONENT(BaseActivatedObject);

void BaseMessageOperator::Reflect(engine::Reflector& r) {
    r("_post", _post);
}

void BaseMessageOperator::Start() {
    BaseMessagePost* post = _post.get();
    auto stream = post ? post->GetMessageObservable() : std::nullopt;
    if (!stream) return;
    engine::Ref<BaseMessageOperator> self(this);
    stream
        ->Subscribe([self](const std::string& message) {
            if (BaseMessageOperator* op = self.get()) op->ProcessMessage(message);
        })
        .AddTo(this);
}

void GameStateMessageOperator::ProcessMessage(const std::string& message) {
    GameMain* main = GameMain::instance();
    if (!main) return;
    if (message == "CitySky")
        main->OnPassLineOfCitySky();
    else if (message == "NearGround")
        main->OnPassLineOfNearGround();
    else if (message == "AlmostGround")
        main->OnPassLineOfAlmostGround();
}

void ActivationEventTrigger::Reflect(engine::Reflector& r) {
    r("_message", _message);
}

void ActivationEventTrigger::Activate() {
    if (BaseMessagePost* post = BaseMessagePost::instance()) post->Post(_message);
}

}  // namespace morvella
