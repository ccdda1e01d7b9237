#pragma once
// Keeps pooled sources at the position of the objects they belong to: each frame every source
// whose target still exists is moved to it. A source assigned again follows its new target.

#include <unordered_map>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace morvella {

class AudioSourcePositionUpdater : public engine::Component {
public:
    void Assign(engine::AudioSource* source, engine::Transform* target);

protected:
    void LateUpdate() override;

private:
    struct Entry {
        engine::Ref<engine::AudioSource> source;
        engine::Ref<engine::Transform> target;
    };
    std::unordered_map<engine::InstanceId, Entry> _dictionary;
};

}  // namespace morvella
