#pragma once
// Taps on level objects: the stage's ObjectTouchSystem takes every press on the HUD's tap
// panel, finds one collider of `_layer` within `_detectionRadius` of the pressed world point
// and calls the IObjectTouchListener on that collider's object; an ObjectTouchDetector passes
// the tap on as its `touch` stream.
//
//   {"type": "ObjectTouchSystem", "_layer": 8192, "_detectionRadius": 0.5}

#include <cstdint>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/ReflectIO.h"
#include "engine/streams/Stream.h"
#include "stage/touch/IObjectTouchListener.h"

namespace morvella {

class ObjectTouchDetector : public engine::Component, public IObjectTouchListener {
public:
    engine::Observable<engine::Unit> touch() const { return _touch.AsObservable(); }
    void OnTouched() override { _touch.OnNext(engine::Unit{}); }

private:
    engine::Subject<engine::Unit> _touch;
};

class ObjectTouchSystem : public engine::Component {
public:
    /// The press at `screen`: the listener found there, if any, hears it.
    void Press(engine::Vector2 screen);
    void Reflect(engine::Reflector& r) override {
        r("_camera", _camera)("_layer", _layer)("_detectionRadius", _detectionRadius);
    }

protected:
    void Start() override;

private:
    engine::Ref<engine::Camera> _camera;
    std::uint32_t _layer = 0xFFFFFFFFu;
    float _detectionRadius = 0.5f;
};

}  // namespace morvella
