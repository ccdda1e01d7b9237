#pragma once
// The stage's message channel: level content posts a text, operators hear it. The post that
// woke last is `instance`. The base posts nothing and has no stream.

#include <optional>
#include <string>

#include "engine/core/ProcessState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/streams/Observable.h"

namespace morvella {

class BaseMessagePost : public engine::Component {
public:
    static BaseMessagePost* instance() { return _instance.get(); }

    virtual void Post(const std::string& /*message*/) {}
    /// None in the base.
    virtual std::optional<engine::Observable<std::string>> GetMessageObservable() { return std::nullopt; }

protected:
    void Awake() override { _instance.Reset(this); }

private:
    static inline engine::Ref<BaseMessagePost> _instance;
    static inline const bool _instanceReset =
        engine::ProcessState::Register("BaseMessagePost instance", [] { _instance.Reset(); });
};

}  // namespace morvella
