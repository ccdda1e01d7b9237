#include "stage/ending/GameScreenshot.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(GameScreenshot);

void GameScreenshot::Reflect(engine::Reflector& r) {
    r("_maxCount", _maxCount, {0, 100});
}

void GameScreenshot::Awake() {
    Singleton::Awake();
    _remainingCount = _maxCount;
}

}  // namespace morvella
