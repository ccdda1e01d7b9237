/*
 * Places an orthographic camera in the world and converts points between world, viewport and
 * screen space. The conversions share two bases: the pixel rectangle the camera covers on its
 * target, which also yields the aspect, and the object's position and turn, with the half height
 * setting the scale. World and screen points meet in viewport space, so each direct conversion
 * between them is a chain of two steps. The render module holds the list of cameras that lookups
 * search, and does the drawing.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

// Turns counter-clockwise with y up: (1, 0) by 90 degrees gives (0, 1). Zero degrees returns the
// input untouched, so unturned cameras pick up no rounding error.
Vector2 Rotate(Vector2 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

/// A mask from a number or a list of layer names.
std::uint32_t MaskFromJson(const nlohmann::json& j, ReadContext* context) {
    // Keeps the low 32 bits, so -1 becomes a mask with every layer set.
    if (j.is_number_integer()) return static_cast<std::uint32_t>(j.get<std::int64_t>());
    if (j.is_array()) {
        // Names for layers 0 and 3 give 1 | 8 = 9. An unknown name or a non-string item is
        // reported and skipped while the rest still count; an empty list gives 0, which draws no
        // layer.
        std::uint32_t mask = 0;
        for (const auto& item : j) {
            int layer = item.is_string() ? Layers::NameToLayer(item.get<std::string>()) : -1;
            if (layer >= 0)
                mask |= 1u << layer;
            else if (context)
                context->Error("'" + item.dump() + "' is not a layer name");
        }
        return mask;
    }
    if (context) context->Error("a culling mask is a number or a list of layer names");
    return 0xFFFFFFFFu;
}

}  // namespace

MV_REGISTER_COMPONENT(Camera);

Camera::Camera() {
    if (Engine::Exists()) RenderModule::Get().AddCamera(this);
}

// Goes through the stored module rather than asking the engine, so a camera that was never added
// to one removes nothing.
Camera::~Camera() {
    if (_module) _module->RemoveCamera(this);
}

Camera* Camera::main() {
    RenderModule* module = RenderModule::Current();
    if (!module) return nullptr;
    for (Camera* camera : module->cameras())
        if (camera->isActiveAndEnabled() && camera->sceneObject()->CompareTag("MainCamera")) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    if (RenderModule* module = RenderModule::Current()) module->CollectDrawOrder(cameras);
    return cameras;
}

// The lower limit keeps the size above zero, because WorldToViewportPoint divides by it.
void Camera::set_orthographicSize(float size) {
    _orthographicSize = std::max(size, 0.0001f);
}

int Camera::targetWidth() const {
    return _targetTexture ? _targetTexture->width() : Screen::width();
}
int Camera::targetHeight() const {
    return _targetTexture ? _targetTexture->height() : Screen::height();
}

// Clamps the two edges, not the width, so a viewport hanging over the target loses only the part
// outside: x -0.25 with width 0.5 on an 800 pixel target covers 0 to 200. A negative width or
// height collapses to zero.
Rect Camera::pixelRect() const {
    float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    float x0 = std::clamp(_rect.x, 0.0f, 1.0f), y0 = std::clamp(_rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(_rect.x + _rect.width, 0.0f, 1.0f),
          y1 = std::clamp(_rect.y + _rect.height, 0.0f, 1.0f);
    return Rect::MinMax(x0 * w, y0 * h, std::max(x0, x1) * w, std::max(y0, y1) * h);
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

// A viewport without height reports 1 instead of dividing by zero.
float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Rect Camera::worldViewRect() const {
    Vector3 eye = transform().position();
    float halfH = _orthographicSize, halfW = _orthographicSize * aspect();
    float turn = transform().rotation();
    if (turn == 0) return {eye.x - halfW, eye.y - halfH, halfW * 2, halfH * 2};
    // Two corners are enough, since the other two are their negatives and only absolute values are
    // used. Half sizes 2 by 1 turned 90 degrees give (-1, 2) and (1, 2), so the box has half sizes
    // 1 by 2.
    Vector2 a = Rotate({halfW, halfH}, turn), b = Rotate({halfW, -halfH}, turn);
    float ex = std::max(std::fabs(a.x), std::fabs(b.x)), ey = std::max(std::fabs(a.y), std::fabs(b.y));
    return {eye.x - ex, eye.y - ey, ex * 2, ey * 2};
}

// Undoes the camera's turn before scaling. With size 5, aspect 2 and no turn, a point 5 units
// right of the camera gives 5 / 20 + 0.5 = 0.75.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 eye = transform().position();
    Vector2 local = Rotate({world.x - eye.x, world.y - eye.y}, -transform().rotation());
    return {local.x / (2 * _orthographicSize * aspect()) + 0.5f, local.y / (2 * _orthographicSize) + 0.5f,
            world.z - eye.z};
}

// The exact inverse of WorldToViewportPoint, so the steps run in reverse: scale first, then turn,
// then move. Change both together.
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector3 eye = transform().position();
    Vector2 local{(viewport.x - 0.5f) * 2 * _orthographicSize * aspect(),
                  (viewport.y - 0.5f) * 2 * _orthographicSize};
    Vector2 turned = Rotate(local, transform().rotation());
    return {eye.x + turned.x, eye.y + turned.y, eye.z + viewport.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Rect r = pixelRect();
    // An empty viewport yields 0 on that axis rather than a division by zero.
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f,
            r.height > 0 ? (screen.y - r.y) / r.height : 0.0f, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    // Whatever z the caller passed is replaced, so the ray starts on the near plane.
    viewport.z = _nearClipPlane;
    return {ViewportToWorldPoint(viewport), {0, 0, 1}};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Render() {
    if (Engine::Exists()) RenderModule::Get().RenderCameraNow(*this);
}

void Camera::Reflect(Reflector& r) {
    // The mask travels as JSON because a scene may hold either a number or layer names; it is
    // turned back into bits only when reading.
    nlohmann::json mask = _cullingMask;
    r("_orthographicSize", _orthographicSize)("_depth", _depth)("_backgroundColor", _backgroundColor);
    r("_clearFlags", _clearFlags)("_cullingMask", mask)("_rect", _rect)("_targetTexture", _targetTexture);
    r("_nearClipPlane", _nearClipPlane)("_farClipPlane", _farClipPlane);
    if (r.reading()) {
        _cullingMask = MaskFromJson(mask, r.context());
        // Reading fills the field directly, so the setter is run on it again to apply the minimum.
        set_orthographicSize(_orthographicSize);
    }
}

}  // namespace engine
