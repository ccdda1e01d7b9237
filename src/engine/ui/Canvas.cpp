/*
 * Lays out and paints a tree of interface elements, and maps points between canvas space and the
 * screen. Enabling registers the canvas with the UI module and, unless it is in world space, as a
 * screen drawer. Painting then enters through DrawScreen or Draw, which between them cover the
 * render modes without overlap; each refreshes the layout, builds a canvas-to-pixel matrix and
 * hands both to DrawNode. Only a root canvas does this, so nested ones are painted once, by the
 * outer walk.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/render/DrawContext.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeCast.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIPainter.h"

namespace engine {

MV_REGISTER_COMPONENT(Canvas);

namespace {

/// An affine map sampled from a point mapping at three points (orthographic cameras are affine).
template <class F>
Matrix2D Sample(F map) {
    // The image of the origin is the translation, and the image of each unit axis minus it is that
    // axis's column: if (0,0) maps to (10,20) and (1,0) to (12,20), the x column is (2,0).
    Vector2 o = map({0, 0}), x = map({1, 0}), y = map({0, 1});
    return {x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y};
}

// Paints an element's own graphics, then its children over them. The alpha passed in already holds
// the groups above, so a group at 0.5 under another at 0.5 paints at 0.25.
void DrawNode(Transform& t, const Matrix2D& toCanvas, float alpha, UIPainter& painter) {
    SceneObject* o = t.sceneObject();
    for (auto& c : o->components())  // no list made per element per frame
        if (auto* g = TypeCast<CanvasGroup>(c.get()); g && g->enabled())
            alpha = g->ignoreParentGroups() ? g->alpha() : alpha * g->alpha();
    if (alpha <= 0) return;
    RectTransform* rt = o->GetComponent<RectTransform>();
    Rect area = rt ? rt->rect() : Rect{};
    Mask* mask = o->GetComponent<Mask>();
    if (mask && !mask->enabled()) mask = nullptr;
    painter.set_element(toCanvas);
    painter.set_alpha(alpha);
    for (auto& c : o->components()) {
        auto* g = TypeCast<Graphic>(c.get());
        if (!g || !g->isActiveAndEnabled() || (mask && !mask->showMaskGraphic())) continue;
        g->Paint(painter, area);
    }
    // Pushed after the element's own graphics, so the clip bounds only the children. The pop below
    // must match it, or later siblings would be clipped too.
    if (mask) painter.context().PushClipRect(painter.PixelBounds(area));
    for (Transform* child : t.children()) {
        if (!child->sceneObject()->activeInHierarchy()) continue;
        DrawNode(*child, toCanvas * RectTransform::LocalPlacement(*child), alpha, painter);
    }
    if (mask) painter.context().PopClipRect();
}

}  // namespace

Canvas::Canvas() = default;

Canvas::~Canvas() {
    Unregister();
}

void Canvas::OnEnable() {
    Register();
}

void Canvas::OnDisable() {
    Unregister();
}

void Canvas::Register() {
    // Clears any earlier registration first, because a mode change calls this on a canvas that is
    // already registered.
    Unregister();
    UIModule::Get().AddCanvas(this);
    _registered = true;
    if (_renderMode != RenderMode::WorldSpace) {  // a camera canvas without its camera draws as an overlay
        Graphics::AddScreenDrawer(this);
        _screenDrawer = true;
    }
}

void Canvas::Unregister() {
    // Makes a second call harmless: the destructor runs this again after OnDisable has done it.
    if (!_registered) return;
    if (UIModule* module = UIModule::Current()) module->RemoveCanvas(this);
    if (_screenDrawer) Graphics::RemoveScreenDrawer(this);
    _registered = _screenDrawer = false;
}

void Canvas::set_renderMode(RenderMode mode) {
    if (mode == _renderMode) return;
    _renderMode = mode;
    // The mode decides whether the canvas is a screen drawer, so a live canvas must register anew.
    if (_registered) Register();
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        for (Canvas* c : t->sceneObject()->GetComponents<Canvas>())
            if (c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    // Climbs to the very top and keeps the last enabled canvas it meets, so the outermost wins.
    // Disabled ones are passed over, as in isRootCanvas.
    Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent())
        for (Canvas* c : t->sceneObject()->GetComponents<Canvas>())
            if (c->enabled()) root = c;
    return root;
}

Camera* Canvas::eventCamera() const {
    if (_renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* camera = _camera.get()) return camera;
    return _renderMode == RenderMode::WorldSpace ? Camera::main() : nullptr;
}

Rect Canvas::ScreenArea() const {
    if (_renderMode == RenderMode::ScreenSpaceCamera)
        if (Camera* camera = _camera.get()) return camera->pixelRect();
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
    if (_renderMode == RenderMode::WorldSpace) return 1;
    auto* scaler = sceneObject()->GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->ScaleFor(ScreenArea().size()) : 1.0f;
}

float Canvas::TextPixelsPerUnit() const {
    if (_renderMode != RenderMode::WorldSpace) return scaleFactor();
    auto* scaler = sceneObject()->GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->dynamicPixelsPerUnit() : 1.0f;
}

Rect Canvas::rootRect() const {
    if (_renderMode == RenderMode::WorldSpace) {
        auto* rt = sceneObject()->GetComponent<RectTransform>();
        return rt ? rt->rect() : Rect{};
    }
    float scale = scaleFactor();
    // A 1920x1080 area at scale 2 gives a 960x540 rectangle starting at (-480,-270). The fallback
    // to 1 avoids dividing by zero.
    Vector2 size = ScreenArea().size() / (scale > 0 ? scale : 1.0f);
    return {-size.x / 2, -size.y / 2, size.x, size.y};
}

Matrix2D Canvas::CanvasToScreen() const {
    if (_renderMode == RenderMode::WorldSpace) {
        Camera* camera = eventCamera();
        // This result does not tell the caller that there is no camera, so ScreenToCanvasPoint
        // checks for one beforehand.
        if (!camera) return {};
        const Transform& t = transform();
        return Sample(
            [&](Vector2 p) { return Vector2(camera->WorldToScreenPoint(t.TransformPoint(Vector3(p)))); });
    }
    float s = scaleFactor();
    Vector2 centre = ScreenArea().center();
    // The canvas origin lands on the centre of the area: with scale 2 and centre (960,540), canvas
    // point (100,50) becomes (1160,640).
    return {s, 0, 0, s, centre.x, centre.y};
}

Vector2 Canvas::CanvasToScreenPoint(Vector2 canvasPoint) const {
    return CanvasToScreen().Apply(canvasPoint);
}

bool Canvas::ScreenToCanvasPoint(Vector2 screen, Vector2& canvasPoint) const {
    if (_renderMode == RenderMode::WorldSpace && !eventCamera()) return false;
    Matrix2D inverse;
    // A zero scale has no inverse. On failure canvasPoint keeps its old value.
    if (!CanvasToScreen().TryInverse(inverse)) return false;
    canvasPoint = inverse.Apply(screen);
    return true;
}

void Canvas::UpdateLayout(bool force) {
    // Made on first use and kept between calls, so the rebuilder can tell whether its inputs
    // changed.
    if (!_layout) _layout = std::make_unique<detail::LayoutRecord>();
    LayoutRebuilder::RebuildIfChanged(transform(), rootRect(), scaleFactor(), *_layout, force);
}

void Canvas::DrawScreen(DrawContext& context) {
    // Lets through overlays and camera canvases whose camera is unset; the others are painted by
    // Draw.
    if (_renderMode == RenderMode::WorldSpace || (_renderMode == RenderMode::ScreenSpaceCamera && _camera) ||
        !isRootCanvas())
        return;
    UpdateLayout();
    DrawTree(context, CanvasToScreen());
}

void Canvas::DrawSkipped() {
    // Keeps the layout current although nothing is painted.
    if (isRootCanvas()) UpdateLayout();
}

void Canvas::Draw(DrawContext& context) {
    if (_renderMode == RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
    Matrix2D toPixels;
    if (_renderMode == RenderMode::ScreenSpaceCamera) {
        // The null check matters: without it a context with no camera would match a canvas whose
        // camera is unset.
        if (!context.camera() || context.camera() != _camera.get()) return;
        float s = scaleFactor();
        Vector2 centre = context.viewport().center();
        toPixels = {s, 0, 0, s, centre.x, centre.y};
    } else {
        const Transform& t = transform();
        toPixels = Sample([&](Vector2 p) { return context.WorldToPixel(t.TransformPoint(Vector3(p))); });
    }
    // Must come before DrawTree, which reads the rectangles and placements that layout sets.
    UpdateLayout();
    DrawTree(context, toPixels);
}

void Canvas::DrawTree(DrawContext& context, const Matrix2D& canvasToPixels) {
    UIPainter painter(context, canvasToPixels);
    DrawNode(transform(), Matrix2D{}, 1.0f, painter);
}

bool Canvas::TryGetBounds(Rect& out) const {
    if (_renderMode == RenderMode::ScreenSpaceOverlay) return false;
    Rect r = rootRect();
    // This rectangle is in canvas units, not world units; ignoresBounds returns true in this mode.
    if (_renderMode == RenderMode::ScreenSpaceCamera) {
        out = r;
        return true;
    }
    const Transform& t = transform();
    Vector3 corners[4] = {
        t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0}),
        t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0})};
    // All four corners count because the transform may rotate the canvas: a 2x2 square turned by
    // 45 degrees needs a box about 2.83 wide.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    out = Rect::MinMax(x0, y0, x1, y1);
    return true;
}

void Canvas::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    // Reads into a copy, so that a loaded mode differs from the field and set_renderMode still
    // sees the change and registers again.
    RenderMode mode = _renderMode;
    r("_renderMode", mode)("_camera", _camera);
    if (r.reading()) set_renderMode(mode);
}

}  // namespace engine
