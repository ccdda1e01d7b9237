#pragma once
// The three pools of money bursts the score effects draw from, by size.
//
//   {"type": "ParticleSystemPoolDictionary", "_moneySmall": "Effects/MoneySmall", ...}

#include "core/pools/ParticleSystemObjectPool.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class ParticleSystemPoolDictionary : public engine::Component {
public:
    using Pool = Common::ObjectPool::ParticleSystemObjectPool;

    Pool* moneySmall() const { return _moneySmall.get(); }
    Pool* moneyMedium() const { return _moneyMedium.get(); }
    Pool* moneyLarge() const { return _moneyLarge.get(); }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<Pool> _moneySmall;
    engine::Ref<Pool> _moneyMedium;
    engine::Ref<Pool> _moneyLarge;
};

}  // namespace morvella
