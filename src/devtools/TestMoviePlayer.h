#pragma once
// Development only: Play tests whether a file of the read-only asset folder exists and does
// nothing with the answer.
//
//   {"type": "TestMoviePlayer", "_assetPath": "videos/BumperOpen.mkv"}

#include <string>

#include "engine/scene/Component.h"

namespace morvella {

class TestMoviePlayer : public engine::Component {
public:
    void Play();
    void Reflect(engine::Reflector& r) override;

private:
    std::string _assetPath;
};

}  // namespace morvella
