#pragma once
// Hands out a shared particle system (the hoops emit into it). The last one to wake is
// `Instance()`; the base hands out nothing.

#include <string_view>

#include "engine/core/ProcessState.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace morvella {

class BaseParticleSystemProvider : public engine::Component {
public:
    static BaseParticleSystemProvider* Instance() { return _instance.get(); }
    virtual engine::ParticleSystem* GetDefault() { return nullptr; }
    virtual engine::ParticleSystem* GetParticleSystem(std::string_view id) { return nullptr; }

protected:
    void Awake() override { _instance = this; }

private:
    static inline engine::Ref<BaseParticleSystemProvider> _instance;
    static inline const bool _instanceReset =
        engine::ProcessState::Register("BaseParticleSystemProvider instance", [] { _instance.Reset(); });
};

}  // namespace morvella
