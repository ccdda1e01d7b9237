#pragma once
// The stage's flags, keyed by name in an authored table of scene objects:
//   "_dict": {"items": [{"key": "CanDisconnect", "object": "Flags/CanDisconnect"}]}

#include "core/containers/ReorderableObjectDictionary.h"
#include "core/flags/BaseFlagSystem.h"

namespace morvella {

class FlagSystem : public BaseFlagSystem {
public:
    void Reflect(engine::Reflector& r) override { r("_dict", _dict); }

protected:
    const ObjectValue* FindFlag(std::string_view name) override { return _dict.Get(name); }

private:
    ReorderableObjectDictionary _dict;
};

}  // namespace morvella
