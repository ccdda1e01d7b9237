#pragma once
// The sound-effect player every scene calls: a key (or a character id and moment) becomes a
// pooled one-shot. The base plays nothing; the global scene holds the real one (SEPlayer).
// Each play answers the source that plays, or null when nothing plays.

#include <string>

#include "audio/CharacterSEType.h"
#include "core/singletons/Singleton.h"
#include "engine/core/Math.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace morvella {

class BaseSEPlayer : public Global::Singleton<BaseSEPlayer> {
public:
    /// Not placed in the world.
    virtual engine::AudioSource* PlayCommonSE(const std::string& /*key*/) { return nullptr; }
    virtual engine::AudioSource* PlayCommonSE(const std::string& /*key*/, engine::Vector3 /*position*/) {
        return nullptr;
    }
    /// At the transform's position, following it while it plays.
    virtual engine::AudioSource* PlayCommonSE(const std::string& /*key*/, engine::Transform* /*transform*/) {
        return nullptr;
    }
    /// `id` is the character's object id (MVWorldObject::ObjectID).
    virtual engine::AudioSource* PlayCharacterSE(const std::string& /*id*/, CharacterSEType /*type*/) {
        return nullptr;
    }
    virtual engine::AudioSource* PlayCharacterSE(const std::string& /*id*/, CharacterSEType /*type*/,
                                                 engine::Vector3 /*position*/) {
        return nullptr;
    }
    virtual engine::AudioSource* PlayCharacterSE(const std::string& /*id*/, CharacterSEType /*type*/,
                                                 engine::Transform* /*transform*/) {
        return nullptr;
    }
    virtual void StopAll() {}
};

}  // namespace morvella
