#pragma once
// The named templates an activated group picks from, by position.
//
//   {"type": "ReplaceObjectSettings", "replacePairs": [{"name": "Crow", "pair": "templates/levels/birds/Crow"}]}

#include <memory>
#include <string>
#include <vector>

#include "core/settings/MVSettingsAsset.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Template.h"

namespace morvella {

class ReplaceObjectSettings : public MVSettingsAsset {
public:
    struct ObjectPair {
        std::string name;
        std::shared_ptr<engine::Template> pair;
        void Reflect(engine::Reflector& r) { r("name", name)("pair", pair); }
    };

    /// Every pair's name, in list order.
    std::vector<std::string> GetNames() const;
    /// "out of range" outside the list.
    std::string GetNameAt(int index) const;
    /// Null outside the list.
    std::shared_ptr<engine::Template> GetObjectAt(int index) const;
    /// One integer draw from [0, pair count); 0 (which finds nothing) for an empty list.
    int GetRandomIndex() const;

    std::vector<ObjectPair>& replacePairs() { return _replacePairs; }

    void Reflect(engine::Reflector& r) override { r("replacePairs", _replacePairs); }

private:
    std::vector<ObjectPair> _replacePairs;
};

}  // namespace morvella
