#pragma once
// Development only: values for the variable visualizer to show. When it starts it asks the
// app to keep running in the background; each frame it wanders by Perlin noise (a move of up
// to 0.05 units and a turn of up to 15° about each axis, each with its own noise offset) and
// records the frame rate, its local position and its turn.

#include "engine/core/Math.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/Component.h"

namespace morvella::Olvend::VariableVisualizer {

class Examples : public engine::Component {
public:
    int fps() const { return _fps; }
    float positionX() const { return _positionX; }
    engine::Vector2 positionXY() const { return _positionXY; }
    engine::Vector3 position() const { return _position; }
    const engine::Quaternion& rotation() const { return _rotation; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void Update() override;

private:
    int _fps = 0;
    float _positionX = 0;
    engine::Vector2 _positionXY;
    engine::Vector3 _position;
    engine::Quaternion _rotation;
    engine::Color _color;
    engine::Vector3 _baseScale{1, 1, 1};
};

}  // namespace morvella::Olvend::VariableVisualizer
