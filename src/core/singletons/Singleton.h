#pragma once
// The base of the manager components that record themselves: each instance stores itself in
// its class's one slot when it wakes, so the last to wake wins and an earlier one keeps
// working. Nothing clears the slot; it is a weak handle, so once its object has been freed
// (at the end of the frame it was destroyed in) `instance()` reads null.
//
//   class GameMain : public Global::Singleton<GameMain> { ... };

#include <typeinfo>

#include "engine/core/ProcessState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella::Global {

template <class T>
class Singleton : public engine::Component {
public:
    /// The instance that woke last, without any search; null before one has woken.
    static T* instance() { return _instance.get(); }

protected:
    /// Subclasses that override it call this first.
    void Awake() override {
        (void)_instanceReset;
        _instance.Reset(static_cast<T*>(this));
    }

private:
    static inline engine::Ref<T> _instance;
    // Instantiated (and registered) with the class: Awake names it.
    static inline const bool _instanceReset =
        engine::ProcessState::Register(typeid(T).name(), [] { _instance.Reset(); });
};

}  // namespace morvella::Global
