#pragma once
// Small builders for interface tests: a canvas scaled from 1080 x 1920, elements under it,
// and pointer input injected frame by frame.

#include <string>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UI.h"
#include "support/Harness.h"

namespace engine::uitest {

inline Canvas* MakeCanvas(int screenWidth = 540, int screenHeight = 960, float match = 0) {
    DisplayOptions display;
    display.width = screenWidth;
    display.height = screenHeight;
    Screen::Configure(display);
    SceneObject* o = SceneObject::Create("Canvas");
    o->AddComponent<RectTransform>();
    o->AddComponent<CanvasScaler>()->set_matchWidthOrHeight(match);
    return o->AddComponent<Canvas>();
}

struct Placement {
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vector2 position{}, size{100, 100};
};

inline RectTransform* MakeElement(const std::string& name, Transform& parent, const Placement& p = {}) {
    SceneObject* o = SceneObject::Create(name, &parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->set_anchorMin(p.anchorMin);
    rt->set_anchorMax(p.anchorMax);
    rt->set_pivot(p.pivot);
    rt->set_anchoredPosition(p.position);
    rt->set_sizeDelta(p.size);
    return rt;
}

/// The element's box on screen, from its corners.
inline Rect ScreenBox(const RectTransform& rt) {
    Vector2 c[4];
    rt.GetScreenCorners(c);
    return Rect::MinMax(c[0].x, c[0].y, c[2].x, c[2].y);
}

inline Vector2 ScreenCentre(const RectTransform& rt) {
    return ScreenBox(rt).center();
}

/// Presses finger 0 at `from`, moves it to `to` in `steps` frames, releases it; steps frames as it goes.
inline void Swipe(morvella::testing::Harness& harness, Vector2 from, Vector2 to, int steps,
                  bool release = true) {
    InputInjector::Touch(1, TouchPhase::Began, from);
    harness.Step();
    for (int i = 1; i <= steps; ++i) {
        InputInjector::Touch(1, TouchPhase::Moved, Vector2::Lerp(from, to, static_cast<float>(i) / steps));
        harness.Step();
    }
    if (release) {
        InputInjector::Touch(1, TouchPhase::Ended, to);
        harness.Step();
    }
}

inline void Tap(morvella::testing::Harness& harness, Vector2 at) {
    Swipe(harness, at, at, 0);
}

}  // namespace engine::uitest
