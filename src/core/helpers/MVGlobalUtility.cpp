#include "core/helpers/MVGlobalUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"

namespace morvella {
namespace {

const engine::Logger log{"core"};

// Steps 1-3 of fitting a box into an area, on one axis: the move of a centre whose half size
// is `half` into [min, max].
float FitMove(float centre, float half, float min, float max) {
    const bool low = min > centre - half;
    const bool high = max < centre + half;
    const float lowMove = min - (centre - half);
    const float highMove = max - (centre + half);
    if (low && high) return (lowMove + highMove) / 2;
    if (low) return lowMove;
    if (high) return highMove;
    return 0;
}

}  // namespace

void MVGlobalUtility::Destroy(engine::Object* object, float delaySeconds) { engine::Destroy(object, delaySeconds); }

void MVGlobalUtility::DestroyChildrenImmidiate(engine::Transform* parent) {
    if (!parent) return;
    const std::vector<engine::Transform*> children = parent->children();
    for (engine::Transform* child : children) engine::DestroyImmediate(child->sceneObject());
}

void MVGlobalUtility::SetActiveOfChildren(engine::Transform* parent, bool active) {
    if (!parent) return;
    const std::vector<engine::Transform*> children = parent->children();
    for (engine::Transform* child : children) child->sceneObject()->SetActive(active);
}

void MVGlobalUtility::SetTimeScale(float timeScale) {
    const float scale = std::clamp(timeScale, 0.001f, 100.0f);
    engine::Time::set_timeScale(scale);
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
    color.r = engine::Random::Range(min, max);
    color.g = engine::Random::Range(min, max);
    color.b = engine::Random::Range(min, max);
    color.a = engine::Random::Range(aMin, aMax);
    return color;
}

std::string MVGlobalUtility::GetVersionString() { return engine::Application::version(); }

float MVGlobalUtility::ClampWithSize(float x, float size, float min, float max) {
    return x + FitMove(x, size / 2, min, max);
}

engine::Scene MVGlobalUtility::GetSceneFromTransform(const engine::Transform* t) {
    if (!t) return {};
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

void MVGlobalUtility::Log(std::string_view text) { log.Info("{}", text); }

engine::Rect MVGlobalUtility::InclusionRect(const std::vector<engine::Vector3>& positions) {
    if (positions.empty()) return {};
    float xMin = positions[0].x, xMax = positions[0].x;
    float yMin = positions[0].y, yMax = positions[0].y;
    for (std::size_t i = 1; i < positions.size(); ++i) {
        const engine::Vector3 p = positions[i];
        if (p.x < xMin) xMin = p.x;
        else if (p.x > xMax) xMax = p.x;
        if (p.y < yMin) yMin = p.y;
        else if (p.y > yMax) yMax = p.y;
    }
    return engine::Rect::MinMax(xMin, yMin, xMax, yMax);
}

}  // namespace morvella
