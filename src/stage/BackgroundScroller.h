#pragma once
// Scrolls background textures: each entry's material offset follows the target's travel,
// scaled, and drifts by its own amount every frame, with or without a target.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace morvella {

class BackgroundScroller : public engine::Component {
public:
    struct ScrollSettings {
        std::shared_ptr<engine::Material> mat;
        std::string propName = "_MainTex";
        float scrollScale = 1;
        /// Added once a frame, not scaled by time.
        engine::Vector2 autoScroll;
        void Reflect(engine::Reflector& r);
    };

    engine::Transform* target() const { return _target.get(); }
    void set_target(engine::Transform* target) { _target.Reset(target); }
    const std::vector<ScrollSettings>& scrollSettingsList() const { return scrollSettingsList_; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Transform> _target;
    std::vector<ScrollSettings> scrollSettingsList_;
    engine::Vector3 prevTargetPosition;
};

}  // namespace morvella
