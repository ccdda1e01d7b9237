#pragma once
// The stage's level model: the stage start hands it the selected level, and it forwards to its
// controller's loader. The last model to wake is `instance`.
//
//   {"type": "LevelLoaderModel", "controller": "LevelLoader"}

#include "engine/core/ProcessState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "stage/levels/LevelLoaderController.h"

namespace morvella {

class LevelSettings;

class LevelLoaderModel : public engine::Component {
public:
    static LevelLoaderModel* instance() { return _instance.get(); }

    /// Nothing without a controller or a loader.
    void LoadLevel(const LevelSettings& settings);

    void Reflect(engine::Reflector& r) override;

    engine::Ref<LevelLoaderController> controller;

protected:
    void Awake() override { _instance.Reset(this); }

private:
    static inline engine::Ref<LevelLoaderModel> _instance;
    static inline const bool _instanceReset =
        engine::ProcessState::Register("LevelLoaderModel instance", [] { _instance.Reset(); });
};

}  // namespace morvella
