#pragma once
// The sound layer's copy of the self-finding single-instance base: the same rules as
// morvella::MonoSingleton, and a warning each time the search finds nothing.
// Nothing derives from it.

#include <string>
#include <typeinfo>

#include "engine/core/ProcessState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Objects.h"

namespace morvella::Olvend::SoundManager {

namespace detail {
/// "<full type name> is nothing." in the log.
void WarnNothingFound(const std::type_info& type);
}  // namespace detail

template <class T>
class MonoSingleton : public engine::Component {
public:
    static T* Instance() {
        if (!_instance) {
            _instance.Reset(engine::FindFirstObjectOfType<T>());
            if (!_instance) detail::WarnNothingFound(typeid(T));
        }
        return _instance.get();
    }

protected:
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

}  // namespace morvella::Olvend::SoundManager
