#pragma once
// The pool of score numbers, placed over world positions on a canvas drawn through a camera.
//
//   {"type": "UIScorePopupEffectPool", "_origin": "templates/ui/ScorePopup", "_mainCamera": "Main Camera",
//    "_canvas": "HUD", "_canvasTransform": "HUD"}

#include "core/pools/BaseObjectPool.h"
#include "engine/core/Math.h"
#include "engine/render/Render.h"
#include "engine/scene/Object.h"
#include "engine/ui/UI.h"
#include "stage/scoring/UIScorePopupEffect.h"

namespace morvella {

class UIScorePopupEffectPool : public Common::ObjectPool::BaseObjectPool<UIScorePopupEffect> {
public:
    /// Places `scoreEffect` over `worldPosition`: through the main camera to the screen, then
    /// into the canvas rectangle through the canvas's camera. Leaves it where it is when a
    /// reference is missing or the canvas is not drawn through a camera. `scoreData` is unused.
    void AdjustPosition(UIScorePopupEffect* scoreEffect, const ScoreData* scoreData,
                        engine::Vector3 worldPosition) const;

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::RectTransform> _canvasTransform;
};

}  // namespace morvella
