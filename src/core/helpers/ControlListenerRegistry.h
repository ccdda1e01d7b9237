#pragma once
// Which code listeners the game added to the interface controls' events (a button's click, a
// toggle's change), by control, owner and method, so that adding the same one again removes
// the first. Entries of destroyed controls or owners are forgotten as the registry is used.

#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class ControlListenerRegistry {
public:
    /// The listener id recorded for this (control, owner, method), forgotten now; 0 for none.
    static int Forget(const engine::Component* control, const engine::Component* owner,
                      const std::string& method);
    static void Remember(engine::Component* control, engine::Component* owner, std::string method, int id);

    /// Identifies a method pointer of class M.
    template <class M, class F>
    static std::string KeyOf(F M::*method) {
        std::string key = typeid(M).name();
        key += '#';
        key.append(reinterpret_cast<const char*>(&method), sizeof method);
        return key;
    }

private:
    struct Entry {
        engine::Ref<engine::Component> control;
        engine::Ref<engine::Component> owner;
        std::string method;
        int id = 0;
    };
    static inline std::vector<Entry> _entries;
    static inline const bool _processReset =
        engine::ProcessState::Register("control listener registry", [] { _entries.clear(); });
};

}  // namespace morvella
