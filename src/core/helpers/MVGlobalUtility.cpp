/*
 * Wraps engine calls in static helpers that keep no state of their own between calls. Most helpers
 * that take a parent, camera or transform by pointer answer null with an early return or an empty
 * value, while Destroy hands its pointer straight to the engine. Two kinds reach engine-wide
 * state: SetTimeScale writes the global clock, and the random helpers advance the global
 * generator, so the number and order of their draws matter to a replay.
 */
#include "core/helpers/MVGlobalUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "engine/scene/Objects.h"

namespace morvella {
namespace {

const engine::Logger log{"core"};

}  // namespace

void MVGlobalUtility::Destroy(engine::Object* object, float delaySeconds) {
    engine::Destroy(object, delaySeconds);
}

void MVGlobalUtility::DestroyChildrenImmidiate(engine::Transform* parent) {
    if (!parent) return;
    // An immediate destroy can take the child out of its parent's list during the loop, so walking
    // the live list could skip children or use a dead iterator.
    const std::vector<engine::Transform*> children = parent->children();
    for (engine::Transform* child : children) engine::DestroyImmediate(child->sceneObject());
}

void MVGlobalUtility::SetActiveOfChildren(engine::Transform* parent, bool active) {
    if (!parent) return;
    const std::vector<engine::Transform*> children = parent->children();
    for (engine::Transform* child : children) child->sceneObject()->SetActive(active);
}

bool MVGlobalUtility::IsInsideCameraArea(const engine::Camera* camera, const engine::Transform* t) {
    if (!camera || !t) return false;
    const engine::Vector3 p = camera->WorldToViewportPoint(t->position());
    return p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1;
}

engine::Vector3 MVGlobalUtility::GetWorldMousePosition(const engine::Camera* camera) {
    if (!camera) return {};
    const engine::Vector3 mouse = engine::Input::mousePosition();
    // The third value is the depth in front of the camera: with the camera at z = -10 it is 10,
    // which lands on the z = 0 plane when the camera looks straight along +z.
    return camera->ScreenToWorldPoint({mouse.x, mouse.y, -camera->transform().position().z});
}

float MVGlobalUtility::ClampWithCurve(float v, float t, const engine::AnimationCurve& min,
                                      const engine::AnimationCurve& max, float minScale, float maxScale) {
    const float low = min.Evaluate(t) * minScale;
    const float high = max.Evaluate(t) * maxScale;
    // The lower bound is tested first, so crossed bounds still give an answer: with low 5 and high
    // 3, v = 4 gives 5 and v = 6 gives 3.
    if (v < low) return low;
    return v > high ? high : v;
}

std::shared_ptr<engine::Texture2D> MVGlobalUtility::CreateGradTexture(engine::Color left, engine::Color right,
                                                                      int width) {
    auto texture = std::make_shared<engine::Texture2D>(width, 1);
    const int pixels = texture->width();
    for (int i = 0; i < pixels; ++i) {
        // Dividing by the width alone would stop short of the right colour: for 4 pixels the
        // blends are 0, 0.25 and 0.5, and the last pixel takes `right` instead of 0.75. A single
        // pixel is `right` too.
        engine::Color c =
            i == pixels - 1
                ? right
                : engine::Color::Lerp(left, right, static_cast<float>(i) / static_cast<float>(pixels));
        c.a = 1;
        texture->SetPixel(i, 0, c);
    }
    return texture;
}

void MVGlobalUtility::SetTimeScale(float timeScale) {
    const float scale = std::clamp(timeScale, 0.001f, 100.0f);
    engine::Time::set_timeScale(scale);
    // The step shrinks and grows with the scale, so physics keeps about 50 steps per real second:
    // at scale 0.5 each step covers 0.01 s of game time. The lower clamp also keeps this step
    // above zero.
    engine::Time::set_fixedDeltaTime(scale * 0.02f);
}

engine::Vector2 MVGlobalUtility::Deg2Dir(float degree) {
    const float radians = degree * 0.017453292f;
    return {std::cos(radians), std::sin(radians)};
}

int MVGlobalUtility::RandomOneOrMinusOne() {
    // nearbyint rounds halves to even under the default rounding mode
    return static_cast<int>(std::nearbyint(engine::Random::value())) * 2 - 1;
}

engine::Color MVGlobalUtility::RandomColor(float min, float max, float aMin, float aMax) {
    engine::Color color;
    // Separate statements fix the order of the draws; as arguments of one function call their
    // order would be unspecified.
    color.r = engine::Random::Range(min, max);
    color.g = engine::Random::Range(min, max);
    color.b = engine::Random::Range(min, max);
    color.a = engine::Random::Range(aMin, aMax);
    return color;
}

std::string MVGlobalUtility::GetVersionString() {
    return engine::Application::version();
}

float MVGlobalUtility::ClampWithSize(float x, float size, float min, float max) {
    return x + detail::FitMove(x, size / 2, min, max);
}

engine::Scene MVGlobalUtility::GetSceneFromTransform(const engine::Transform* t) {
    if (!t) return {};
    // Scenes list only their root objects, so the climb comes first; a transform without a parent
    // is its own root.
    const engine::Transform* root = t;
    while (root->parent()) root = root->parent();
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        engine::Scene scene = engine::SceneManager::GetSceneAt(i);
        if (!scene.isLoaded()) continue;
        for (engine::SceneObject* object : scene.GetRootObjects())
            if (&object->transform() == root) return scene;
    }
    return {};
}

std::string MVGlobalUtility::GetObjectPathInScene(const engine::Transform& target) {
    std::string path = target.sceneObject()->name();
    for (const engine::Transform* t = target.parent(); t; t = t->parent())
        path = MVGlobalExtensions::E_Format("{0}/", t->sceneObject()->name()) + path;
    return path;
}

void MVGlobalUtility::Log(std::string_view text) {
    // The text goes in as an argument, not as the format, so braces inside it are printed as they
    // stand.
    log.Info("{}", text);
}

engine::Rect MVGlobalUtility::InclusionRect(const std::vector<engine::Vector3>& positions) {
    if (positions.empty()) return {};
    // Starting from the first position keeps the origin out of the result unless a point lies
    // there. It also keeps min <= max throughout, so one value can never move both bounds and the
    // else-if is enough.
    float xMin = positions[0].x, xMax = positions[0].x;
    float yMin = positions[0].y, yMax = positions[0].y;
    for (std::size_t i = 1; i < positions.size(); ++i) {
        const engine::Vector3 p = positions[i];
        if (p.x < xMin)
            xMin = p.x;
        else if (p.x > xMax)
            xMax = p.x;
        if (p.y < yMin)
            yMin = p.y;
        else if (p.y > yMax)
            yMax = p.y;
    }
    return engine::Rect::MinMax(xMin, yMin, xMax, yMax);
}

}  // namespace morvella
