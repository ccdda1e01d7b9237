#pragma once
// Plays the map's music on channel `audioKey` ("Main") at full volume from its start; when the
// next scene change begins, fades that channel to 0 in 0.5 s and stops it. The fade runs on
// the music player itself (global scene), so it reaches its stop though the map unloads.
//
//   {"type": "MapSceneMaster", "audioKey": "Main"}

#include <string>

#include "core/singletons/Singleton.h"

namespace morvella {

class MapSceneMaster : public Global::Singleton<MapSceneMaster> {
public:
    const std::string& audioKey() const { return _audioKey; }
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void OnBeginTransition(const std::string& sceneName);

    std::string _audioKey = "Main";
};

}  // namespace morvella
