#pragma once
// The self-finding single-instance base: `instance()` searches the loaded scenes for the first
// active T while nothing live is cached, and caches what it finds. Waking never stores the
// instance; an instance that wakes while a different one is cached removes its own component
// (not its scene object) and skips its wake-up work.

#include <typeinfo>

#include "engine/core/ProcessState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Objects.h"

namespace morvella {

template <class T>
class MonoSingleton : public engine::Component {
public:
    /// The cached instance, searching when none is cached or it was freed; may be null.
    static T* instance() {
        if (!_instance) _instance.Reset(engine::FindFirstObjectOfType<T>());
        return _instance.get();
    }

protected:
    /// The subclass's own wake-up work.
    virtual void AwakeSingleton() = 0;

    void Awake() final {
        (void)_instanceReset;
        T* cached = _instance.get();
        if (cached && cached != static_cast<T*>(this)) {
            engine::Destroy(this);
            return;
        }
        AwakeSingleton();
    }

private:
    static inline engine::Ref<T> _instance;
    // Instantiated (and registered) with the class: Awake names it.
    static inline const bool _instanceReset =
        engine::ProcessState::Register(typeid(T).name(), [] { _instance.Reset(); });
};

}  // namespace morvella
