#pragma once
// Advances attached tweens every frame with the scaled frame time. Made on demand: `instance()`
// finds one in the loaded scenes, or creates "IntrpManager". A second one destroys itself.

#include <vector>

#include "core/interp/IInterpolatable.h"
#include "engine/scene/Component.h"

namespace morvella {

class IntrpManager final : public engine::Component {
public:
    static IntrpManager* instance();

    /// Appends a tween (not owned) and hands it back with its own type.
    template <class T>
    T& Attach(T& item) {
        _items.push_back(&item);
        return item;
    }
    /// Removes the first occurrence.
    void Detach(IInterpolatable& item);
    void DetachAll() { _items.clear(); }
    const std::vector<IInterpolatable*>& items() const { return _items; }

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<IInterpolatable*> _items;
};

}  // namespace morvella
