#pragma once
// One page of a developer menu dialog: shown with the controller that opened it when the
// dialog opens, hidden when it closes. The base keeps the controller and hides nothing.
// Pages register their control handlers remove-then-add, so showing twice binds once.

#include <string>

#include "core/helpers/ControlListenerRegistry.h"
#include "devtools/DebugMenuControllerBase.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/ReflectIO.h"
#include "engine/ui/UI.h"

namespace morvella {

class DebugMenuComponentBase : public engine::Component {
public:
    virtual void Show(DebugMenuControllerBase* controller) { _controller = controller; }
    virtual void Hide() {}

    DebugMenuControllerBase* controller() const { return _controller.get(); }
    void Reflect(engine::Reflector& r) override { r("controller", _controller); }

protected:
    engine::Ref<DebugMenuControllerBase> _controller;
};

/// Remove-then-add registration of a page's handlers on buttons, toggles, input fields and
/// drop-downs; a missing control does nothing.
class DebugMenuListeners {
public:
    template <class C, class M>
    static void OnClick(engine::Button* button, C* owner, void (M::*method)()) {
        if (!button || !owner) return;
        std::string key = ControlListenerRegistry::KeyOf(method);
        if (int old = ControlListenerRegistry::Forget(button, owner, key))
            button->onClick().RemoveListener(old);
        engine::Ref<C> target(owner);
        int id = button->onClick().AddListener([target, method] {
            if (C* o = target.get()) (o->*method)();
        });
        ControlListenerRegistry::Remember(button, owner, std::move(key), id);
    }
    template <class C, class M>
    static void RemoveClick(engine::Button* button, C* owner, void (M::*method)()) {
        if (!button || !owner) return;
        if (int old = ControlListenerRegistry::Forget(button, owner, ControlListenerRegistry::KeyOf(method)))
            button->onClick().RemoveListener(old);
    }
    /// A toggle's state, an input field's text, a drop-down's index.
    template <class T, class Control, class C, class M, class Arg>
    static void OnChange(Control* control, C* owner, void (M::*method)(Arg)) {
        if (!control || !owner) return;
        std::string key = ControlListenerRegistry::KeyOf(method);
        if (int old = ControlListenerRegistry::Forget(control, owner, key))
            control->onValueChanged().RemoveListener(old);
        engine::Ref<C> target(owner);
        int id = control->onValueChanged().AddListener([target, method](const T& value) {
            if (C* o = target.get()) (o->*method)(value);
        });
        ControlListenerRegistry::Remember(control, owner, std::move(key), id);
    }
};

}  // namespace morvella
