#pragma once
// The busy indicator of the global canvas: its display root shows, with its animation, while
// a network request runs. Without root or animator it does nothing.
//
//   {"type": "LoadingIndicator", "displayRoot": "./Display", "animator": "./Display"}

#include <string>

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "ui/BaseLoadingIndicator.h"

namespace morvella {

class LoadingIndicator : public BaseLoadingIndicator {
public:
    void Show() override;
    void Hide() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::SceneObject> _displayRoot;
    engine::Ref<engine::Animator> _animator;
    std::string _showTrigger = "Show";
    std::string _hideTrigger = "Hide";
};

}  // namespace morvella
