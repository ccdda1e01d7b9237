#pragma once
// The oldest scene fade: plain black drawn over the whole screen, tinted with `guiColor`,
// every frame.

#include "engine/core/Math.h"
#include "engine/render/ScreenDrawer.h"
#include "startup/BaseSceneTransitionController.h"

namespace morvella {

class FadeSceneTransitionController : public BaseSceneTransitionController, public engine::IScreenDrawer {
public:
    engine::Color guiColor{0, 0, 0, 0};

    int screenOrder() const override { return 1 << 20; }
    void DrawScreen(engine::DrawContext& context) override;
    void Reflect(engine::Reflector& r) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace morvella
