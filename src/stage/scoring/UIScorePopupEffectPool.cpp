#include "stage/scoring/UIScorePopupEffectPool.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(UIScorePopupEffectPool);

void UIScorePopupEffectPool::Reflect(engine::Reflector& r) {
    BaseObjectPool::Reflect(r);
    r("_mainCamera", _mainCamera)("_canvas", _canvas)("_canvasTransform", _canvasTransform);
}

void UIScorePopupEffectPool::AdjustPosition(UIScorePopupEffect* scoreEffect, const ScoreData*,
                                            engine::Vector3 worldPosition) const {
    engine::Camera* camera = _mainCamera.get();
    engine::Canvas* canvas = _canvas.get();
    engine::RectTransform* area = _canvasTransform.get();
    if (!scoreEffect || !camera || !canvas || !area) return;
    if (canvas->renderMode() != engine::RenderMode::ScreenSpaceCamera) return;
    engine::Vector3 screen = camera->WorldToScreenPoint(worldPosition);
    engine::Vector2 local{0, 0};
    area->ScreenPointToLocalPoint({screen.x, screen.y}, local);
    // A rectangle under the area is placed through its anchored position: a position written
    // on its transform counts only once the layout has placed it, which a fresh popup never was.
    engine::RectTransform* rect = scoreEffect->rectTransform();
    if (rect && rect->parentRectTransform() == area) {
        const engine::Vector2 placed = rect->PlacementIn(area->rect());
        rect->set_anchoredPosition(rect->anchoredPosition() + local - placed);
        rect->ApplyPlacement();
        return;
    }
    scoreEffect->transform().set_localPosition({local.x, local.y, 0});
}

}  // namespace morvella
