#pragma once
// Development only: places copies of a node-graph object template, one at each spawn point
// when it starts and one under the mouse at each left press, each tinted one random colour
// when `_useRandomColor` is set and the copy has an image module.
//
//   {"type": "ConnectionTester", "_mvObj": "templates/devtools/MVBlock", "_useRandomColor": true,
//    "_spawnPoints": [[-2, 3, 0], [2, 3, 0]]}

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace engine {
class SceneObject;
}

namespace morvella {

class ConnectionTester : public engine::Component {
public:
    /// A copy at `position`, unturned; null without a template.
    engine::SceneObject* Spawn(engine::Vector3 position);

    void set_mvObj(std::shared_ptr<engine::Template> mvObj) { _mvObj = std::move(mvObj); }
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Template> _mvObj;
    bool _useRandomColor = true;
    std::vector<engine::Vector3> _spawnPoints;
};

}  // namespace morvella
