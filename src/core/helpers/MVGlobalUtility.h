#pragma once
// Static helpers over the scene: deferred destruction, children, components, time scale,
// random values, scene queries and the on-screen test. Random values come from the engine's
// one global generator, so a stage replays them with its random state.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/helpers/MVGlobalExtensions.h"
#include "core/settings/MVVersionCheck.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {
class AnimationCurve;
class Camera;
class Texture2D;
}  // namespace engine

namespace morvella {

class MVGlobalUtility {
public:
    /// The remote version check, also reachable here as start-up's callers name it.
    using VersionStatus = MVVersionCheck::VersionStatus;
    static VersionStatus CheckRequireUpdate() { return MVVersionCheck::CheckRequireUpdate(); }

    /// Deferred destruction: at the end of the frame, or after `delaySeconds` of game time.
    static void Destroy(engine::Object* object, float delaySeconds = 0);
    /// Destroys every child's scene object at once (the children are copied first).
    static void DestroyChildrenImmidiate(engine::Transform* parent);
    static void SetActiveOfChildren(engine::Transform* parent, bool active);

    template <class T>
    static T* GetOrAddComponent(engine::SceneObject& target) {
        if (T* found = target.GetComponent<T>()) return found;
        return target.AddComponent<T>();
    }

    /// From the smallest to the largest x and y of the components' positions; zero when empty.
    template <class T>
    static engine::Rect Calculate2DInclusionRect(std::span<T* const> components) {
        std::vector<engine::Vector3> positions;
        positions.reserve(components.size());
        for (T* c : components) positions.push_back(c->transform().position());
        return InclusionRect(positions);
    }
    /// The mean of the components' positions (zero when empty).
    template <class T>
    static engine::Vector3 CalculateGravity(std::span<T* const> components) {
        engine::Vector3 sum{};
        for (T* c : components) sum += c->transform().position();
        return components.empty() ? sum : sum / static_cast<float>(components.size());
    }
    /// The non-null elements of type T, in order.
    template <class T, class U>
    static std::vector<T*> CastObjectArray(std::span<U* const> targets) {
        std::vector<T*> out;
        for (U* target : targets)
            if (T* t = dynamic_cast<T*>(target)) out.push_back(t);
        return out;
    }

    /// Whether `t`'s position lies in the camera's viewport, both ends included (0 <= x, y <= 1;
    /// depth ignored). False when either is missing.
    static bool IsInsideCameraArea(const engine::Camera* camera, const engine::Transform* t);

    /// The world point under the mouse (zero without a camera).
    static engine::Vector3 GetWorldMousePosition(const engine::Camera* camera);

    /// `v` clamped to [min(t) * minScale, max(t) * maxScale].
    static float ClampWithCurve(float v, float t, const engine::AnimationCurve& min,
                                const engine::AnimationCurve& max, float minScale, float maxScale);
    /// A `width` x 1 opaque picture from `left` to `right`: pixel i is left blended toward right
    /// by i / width, the last pixel exactly `right`.
    static std::shared_ptr<engine::Texture2D> CreateGradTexture(engine::Color left, engine::Color right,
                                                                int width);

    /// Time scale clamped to [0.001, 100], then the physics step = time scale * 0.02 s.
    static void SetTimeScale(float timeScale);
    /// The unit vector at `degree` degrees.
    static engine::Vector2 Deg2Dir(float degree);
    /// +1 or -1, from one draw rounded half to even.
    static int RandomOneOrMinusOne();
    /// Red, green and blue drawn in that order from [min, max], then alpha from [aMin, aMax].
    static engine::Color RandomColor(float min, float max, float aMin, float aMax);
    static std::string GetVersionString();
    /// The one-axis fit of a segment of length `size` centred on `x` into [min, max].
    static float ClampWithSize(float x, float size, float min, float max);

    /// The loaded scene among whose roots stands the root of `t`; invalid for null or none.
    static engine::Scene GetSceneFromTransform(const engine::Transform* t);
    /// "Root/Child/Target".
    static std::string GetObjectPathInScene(const engine::Transform& target);
    /// Every T under each root of `scene` in turn (active objects only); none when not loaded.
    template <class T>
    static std::optional<std::vector<T*>> GetComponentsInScene(engine::Scene scene) {
        if (!scene.isLoaded()) return std::nullopt;
        std::vector<T*> found;
        for (engine::SceneObject* root : scene.GetRootObjects()) {
            std::vector<T*> part = root->GetComponentsInChildren<T>();
            found.insert(found.end(), part.begin(), part.end());
        }
        return found;
    }

    static void Log(std::string_view text);
    template <class... Args>
    static void Log(std::string_view format, const Args&... args) {
        Log(std::string_view(MVGlobalExtensions::E_Format(format, args...)));
    }

private:
    static engine::Rect InclusionRect(const std::vector<engine::Vector3>& positions);
};

}  // namespace morvella
