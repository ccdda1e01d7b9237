#pragma once
// An orthographic camera looking along +z at the plane of the game. It shows a rectangle of
// the world 2 * orthographicSize high and aspect times as wide, centred on its position (and
// turned with its rotation), into its viewport rectangle of its target: the screen or a render
// texture. Every frame, cameras drawing into render textures draw first, then the screen's,
// each group in ascending depth. The main camera is the first active one tagged "MainCamera".
//
// Coordinates: world units; viewport points 0..1 across the camera's viewport rectangle from
// its bottom-left; screen points in pixels of the target from its bottom-left, y up. The z of
// a viewport or screen point is the distance along +z from the camera.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderTexture;
class RenderModule;

enum class CameraClearFlags {
    SolidColor = 0,  ///< fill the viewport with the background colour first
    DepthOnly = 1,   ///< draw over what is there (a 2D camera has no depth to clear)
    Nothing = 2,
};

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
public:
    Camera();
    ~Camera() override;

    /// The first active, enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();
    /// Active, enabled cameras in drawing order.
    static std::vector<Camera*> allCameras();

    bool orthographic() const { return true; }
    /// Half the height of the view in world units (default 5); values below 0.0001 are raised to it.
    float orthographicSize() const { return _orthographicSize; }
    void set_orthographicSize(float size);
    float depth() const { return _depth; }
    void set_depth(float depth) { _depth = depth; }
    Color backgroundColor() const { return _backgroundColor; }
    void set_backgroundColor(Color color) { _backgroundColor = color; }
    CameraClearFlags clearFlags() const { return _clearFlags; }
    void set_clearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    /// Bit n set: objects of layer n are drawn. Scene files may give a number or a list of layer names.
    std::uint32_t cullingMask() const { return _cullingMask; }
    void set_cullingMask(std::uint32_t mask) { _cullingMask = mask; }
    /// The viewport as fractions of the target, from its bottom-left (default 0, 0, 1, 1).
    Rect rect() const { return _rect; }
    void set_rect(Rect viewport) { _rect = viewport; }
    /// Null: the screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return _targetTexture; }
    void set_targetTexture(std::shared_ptr<RenderTexture> target) { _targetTexture = std::move(target); }
    float nearClipPlane() const { return _nearClipPlane; }
    void set_nearClipPlane(float distance) { _nearClipPlane = distance; }
    float farClipPlane() const { return _farClipPlane; }
    void set_farClipPlane(float distance) { _farClipPlane = distance; }

    /// Size of the target in pixels.
    int targetWidth() const;
    int targetHeight() const;
    /// The viewport in target pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    /// Width over height of the viewport in pixels.
    float aspect() const;
    /// The world rectangle in view (for a turned camera, the box around it).
    Rect worldViewRect() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    /// The ray from the near plane through a screen point, along +z.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    /// Draws the camera now into its current target, with its current mask (captures use this
    /// with a swapped target and mask). Visibility notices are not touched.
    void Render();

    void Reflect(Reflector& r) override;

private:
    friend class RenderModule;
    float _orthographicSize = 5;
    float _depth = 0;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    std::uint32_t _cullingMask = 0xFFFFFFFFu;
    Rect _rect{0, 0, 1, 1};
    std::shared_ptr<RenderTexture> _targetTexture;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    RenderModule* _module = nullptr;
};

}  // namespace engine
