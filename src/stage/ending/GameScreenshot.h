#pragma once
// The player's photos of the run, in the order taken (at most three), offered for sharing at
// the end. Here it only holds the list; taking a photo comes with the capture service.

#include <memory>
#include <vector>

#include "core/singletons/Singleton.h"

namespace engine {
class Texture2D;
}

namespace morvella {

class GameScreenshot : public Global::Singleton<GameScreenshot> {
public:
    const std::vector<std::shared_ptr<engine::Texture2D>>& screenshots() const { return _screenshots; }
    /// Photos the player may still take in this run.
    int remainingCount() const { return _remainingCount; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void OnDestroy() override { _screenshots.clear(); }

    std::vector<std::shared_ptr<engine::Texture2D>> _screenshots;
    int _maxCount = 3;
    int _remainingCount = 0;
};

}  // namespace morvella
