#include "core/helpers/MVUtility.h"

#include "core/helpers/MVGlobalUtility.h"

namespace morvella {

bool MVUtility::IsInsideCameraArea(const engine::Camera* camera, const engine::Transform* t) {
    return MVGlobalUtility::IsInsideCameraArea(camera, t);
}

}  // namespace morvella
