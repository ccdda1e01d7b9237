/*
 * Shows a score in the world by taking a money burst and a number popup from their pools. The
 * calls taking an ID lead to the one taking score data: the joined and swallowed variants first
 * turn the ID into a key through the store, then the key is looked up. A missing pool or an
 * empty-handed one skips just its own effect.
 */
#include "stage/scoring/ScoreEffectEmitter.h"

#include "engine/render/Render.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/scoring/BaseScoreStore.h"

namespace morvella {

MV_REGISTER_COMPONENT(ScoreEffectEmitter);

void ScoreEffectEmitter::Reflect(engine::Reflector& r) {
    r("_effectDict", _effectDict)("_scorePopupEffectPool", _scorePopupEffectPool);
}

void ScoreEffectEmitter::Emit(std::string_view id, engine::Vector3 position) {
    if (auto data = ScoreData::Find(id)) Emit(*data, position);
}

void ScoreEffectEmitter::EmitAsConnected(std::string_view id, engine::Vector3 position) {
    if (BaseScoreStore* store = BaseScoreStore::instance()) Emit(store->ConvertConnectedId(id), position);
}

void ScoreEffectEmitter::EmitAsDevoured(std::string_view id, engine::Vector3 position) {
    if (BaseScoreStore* store = BaseScoreStore::instance()) Emit(store->ConvertDevouredId(id), position);
}

void ScoreEffectEmitter::Emit(const ScoreData& data, engine::Vector3 position) {
    // Stays null for a score without a burst, which then skips the particles but can still show a
    // number.
    ParticleSystemPoolDictionary::Pool* pool = nullptr;
    if (ParticleSystemPoolDictionary* pools = _effectDict.get()) {
        switch (data.emittedEffect) {
            case ParticleEffectType::Small:
                pool = pools->moneySmall();
                break;
            case ParticleEffectType::Medium:
                pool = pools->moneyMedium();
                break;
            case ParticleEffectType::Large:
                pool = pools->moneyLarge();
                break;
            default:
                break;
        }
    }
    if (engine::ParticleSystem* particles = pool ? pool->GetObject() : nullptr) {
        // Placed before activation, so the burst does not start at the spot of its previous use.
        particles->transform().set_position(position);
        particles->sceneObject()->SetActive(true);
    }

    UIScorePopupEffectPool* popups = _scorePopupEffectPool.get();
    // Leaves before a popup is taken: Show ignores the None style and would start no hide
    // countdown, so the popup would stay active.
    if (data.popupEffectType == PopupEffectType::None || !popups) return;
    if (UIScorePopupEffect* popup = popups->GetObject()) {
        popups->AdjustPosition(popup, &data, position);
        popup->sceneObject()->SetActive(true);
        // Comes after activation because the popup's Awake replaces its hide timer and would drop
        // a countdown started before it.
        popup->Show(&data);
    }
}

}  // namespace morvella
