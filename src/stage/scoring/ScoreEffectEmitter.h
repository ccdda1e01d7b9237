#pragma once
// Shows where a score happened: a money burst sized by the score's `emittedEffect` and a
// number styled by its `popupEffectType`, each from its pool. Either may be None alone.
//
//   {"type": "ScoreEffectEmitter", "_effectDict": "Effects", "_scorePopupEffectPool": "HUD/Popups"}

#include <memory>
#include <string_view>

#include "core/singletons/Singleton.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "stage/scoring/ParticleSystemPoolDictionary.h"
#include "stage/scoring/ScoreData.h"
#include "stage/scoring/UIScorePopupEffectPool.h"

namespace morvella {

class ScoreEffectEmitter : public Global::Singleton<ScoreEffectEmitter> {
public:
    /// The effects of the dictionary's score under `id`; nothing for a key it lacks.
    void Emit(std::string_view id, engine::Vector3 position);
    /// With the score store's key of a character joining (nothing without a store).
    void EmitAsConnected(std::string_view id, engine::Vector3 position);
    /// With the score store's key of a character swallowed (nothing without a store).
    void EmitAsDevoured(std::string_view id, engine::Vector3 position);
    void Emit(const ScoreData& data, engine::Vector3 position);

    ParticleSystemPoolDictionary* effectDict() const { return _effectDict.get(); }
    UIScorePopupEffectPool* scorePopupEffectPool() const { return _scorePopupEffectPool.get(); }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<ParticleSystemPoolDictionary> _effectDict;
    engine::Ref<UIScorePopupEffectPool> _scorePopupEffectPool;
};

}  // namespace morvella
