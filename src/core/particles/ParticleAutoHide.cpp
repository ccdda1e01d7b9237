/*
 * Watches a particle system each frame in two stages, first waiting for it to emit and then for
 * its particles to run out; it also registers the particle component and asset types.
 */
#include "core/particles/ParticleAutoHide.h"

#include "core/helpers/MVGlobalUtility.h"
#include "core/particles/GlobalParticleSystemProvider.h"
#include "core/particles/ParticleParamsObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(ParticleAutoHide);
MV_REGISTER_COMPONENT(GlobalParticleSystemProvider);
MV_REGISTER_ASSET(ParticleParamsObject);

void ParticleAutoHide::Update() {
    if (!_particleSystem) return;
    // Without this stage a system that has not started yet would be hidden at once.
    if (!_isEmitted) {
        _isEmitted = _particleSystem->particleCount() > 0 || _particleSystem->isEmitting();
        return;
    }
    if (_particleSystem->particleCount() > 0) return;
    if (_hideType == HideType::SetActiveToFalse) {
        // Reset before hiding, so a reused effect waits for its next emission again.
        _isEmitted = false;
        sceneObject()->SetActive(false);
    } else {
        MVGlobalUtility::Destroy(sceneObject());
    }
}

}  // namespace morvella
