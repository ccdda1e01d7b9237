/*
 * Turns one chosen run event into a request to the HUD. Start subscribes and keeps the matching
 * unsubscribe call, OnEvent counts and forwards, and CleanUp ends the subscription.
 */
#include "stage/activation/ActionUIEventTrigger.h"

#include "core/runtime/MVRuntimeEvents.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/activation/ActivationUIEventReceiver.h"
#include "ui/MainSceneUI.h"

namespace morvella {

MV_REGISTER_COMPONENT(ActionUIEventTrigger);

namespace {

// Swallows the event's arguments, so one callback without parameters fits events of different
// signatures. The returned function refers to the event itself, which must outlive it.
template <class... Args>
std::function<void()> Listen(engine::EngineEvent<Args...>& event, std::function<void()> onEvent) {
    auto id = event.AddListener([onEvent = std::move(onEvent)](Args...) { onEvent(); });
    return [&event, id] { event.RemoveListener(id); };
}

}  // namespace

void ActionUIEventTrigger::Reflect(engine::Reflector& r) {
    r("_trigger", _trigger)("_request", _request)("_specificCountOnly", _specificCountOnly)("_triggerCount",
                                                                                            _triggerCount);
}

void ActionUIEventTrigger::Start() {
    auto onEvent = [this] { OnEvent(); };
    switch (_trigger) {
        case UIEventTrigger::Connection:
            _removeListener = Listen(MVRuntimeEvents::OnConnectCharacter(), onEvent);
            break;
        case UIEventTrigger::HitOnObstacle:
            _removeListener = Listen(MVRuntimeEvents::OnCharacterHitOnObstacle(), onEvent);
            break;
        case UIEventTrigger::GoThroughHoop:
            _removeListener = Listen(MVRuntimeEvents::OnCharacterGoThroughHoop(), onEvent);
            break;
        case UIEventTrigger::GetItem:
            _removeListener = Listen(MVRuntimeEvents::OnGetItem(), onEvent);
            break;
    }
    MainSceneUI* hud = MainSceneUI::instance();
    _receiver.Reset(hud ? hud->activationUIEventReceiver() : nullptr);
    if (!_receiver.get()) {
        // The listener added above holds a bare `this`, so it goes before the component does.
        CleanUp();
        engine::Destroy(this);
    }
}

void ActionUIEventTrigger::OnEvent() {
    ++_count;
    // With a count of 3, events 1 and 2 are just counted, 3 is sent and 4 onward are ignored. With
    // _specificCountOnly off, each one is sent.
    if (_specificCountOnly && _count != _triggerCount) return;
    if (ActivationUIEventReceiver* receiver = _receiver.get()) receiver->Receive(_request);
}

void ActionUIEventTrigger::CleanUp() {
    // Empties the slot before calling, so repeated clean-ups do nothing.
    if (_removeListener) std::exchange(_removeListener, nullptr)();
}

}  // namespace morvella
