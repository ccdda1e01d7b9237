#pragma once
// The root of an interface: every element below it is laid out and drawn by it.
//
// Render modes: ScreenSpaceOverlay (0) draws over every camera, in screen pixels;
// ScreenSpaceCamera (1) is drawn by `_camera` (its viewport stands for the screen), so camera
// captures and culling masks see it (without a camera it draws as an overlay); WorldSpace (2) is drawn in the
// world by any camera that shows its layer, its root rectangle sized by its RectTransform and placed by its
// Transform. Canvases draw in ascending sorting order (overlays among themselves after the cameras; camera
// and world canvases among the renderers by their sorting layer and order).
//
// The canvas's own space has its origin at its root rectangle's pivot (the screen's centre
// for the screen modes); a CanvasScaler on the same object sets how many screen pixels one
// canvas unit is (1 without). A canvas under another canvas is drawn by the outer one.
//
//   {"type": "Canvas", "_renderMode": 0, "_sortingOrder": 10}

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenDrawer.h"
#include "engine/ui/Matrix2D.h"

namespace engine {

class RectTransform;
namespace detail {
struct LayoutRecord;
}

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Renderer, public IScreenDrawer {
public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode() const { return _renderMode; }
    void set_renderMode(RenderMode mode);
    /// The camera of ScreenSpaceCamera, and the one that maps pointers into a WorldSpace canvas
    /// (the main camera when unset).
    Camera* worldCamera() const { return _camera.get(); }
    void set_worldCamera(Camera* camera) { _camera = camera; }

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    /// The root rectangle in canvas space.
    Rect rootRect() const;
    /// The camera that maps screen points for this canvas; nullptr for an overlay.
    Camera* eventCamera() const;

    Vector2 CanvasToScreenPoint(Vector2 canvasPoint) const;
    /// False when the canvas cannot be seen from the screen (no camera, zero scale).
    bool ScreenToCanvasPoint(Vector2 screen, Vector2& canvasPoint) const;

    /// Lays out every active element: sizes, layout groups, size fitters, placements; nothing
    /// when none of what layout reads has changed since it last ran (`force` runs it anyway).
    void UpdateLayout(bool force = false);

    int screenOrder() const override { return sortingOrder(); }
    void DrawScreen(DrawContext& context) override;
    void DrawSkipped() override;
    bool TryGetBounds(Rect& out) const override;
    bool ignoresBounds() const override { return _renderMode == RenderMode::ScreenSpaceCamera; }
    void Reflect(Reflector& r) override;

    /// Engine-private: canvas space -> screen pixels.
    Matrix2D CanvasToScreen() const;
    /// Engine-private: how many pixels text is drawn at per canvas unit.
    float TextPixelsPerUnit() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Draw(DrawContext& context) override;

private:
    void Register();
    void Unregister();
    void DrawTree(DrawContext& context, const Matrix2D& canvasToPixels);
    Rect ScreenArea() const;

    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> _camera;
    bool _registered = false;
    bool _screenDrawer = false;
    std::unique_ptr<detail::LayoutRecord> _layout;
};

}  // namespace engine
