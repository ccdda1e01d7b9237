#pragma once
// Development only: one label per finger slot, showing touch i's screen position, phase and
// finger id while at least i + 1 touches are down, else "[none]".
//
//   {"type": "TouchInputDebugger", "_texts": ["./Touch0", "./Touch1"]}

#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace morvella {

class TouchInputDebugger : public engine::Component {
public:
    /// What label `index` shows for `touch`, or for no touch when it is null.
    static std::string LabelText(int index, const engine::Touch* touch);

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    std::vector<engine::Ref<engine::Text>> _texts;
};

}  // namespace morvella
