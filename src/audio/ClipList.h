#pragma once
// A list of clips to pick one from at random (the engine's generator), as a field of the
// components that want variety.

#include <memory>
#include <vector>

#include "engine/scene/Reflect.h"

namespace engine {
class AudioClip;
}

namespace morvella::Tolvane {

struct ClipList {
    std::vector<std::shared_ptr<engine::AudioClip>> items;

    /// Null for an empty list; otherwise one draw of engine::Random picks the element.
    std::shared_ptr<engine::AudioClip> SelectClip() const;
    void Reflect(engine::Reflector& r);
};

}  // namespace morvella::Tolvane
