#pragma once
// A settings asset holding one older keyed table ("dictionary").

#include "core/containers/ObjectDictionary.h"
#include "engine/scene/Asset.h"

namespace morvella {

class AssetDictionaryObject : public engine::Asset {
public:
    const ObjectDictionary& Dictionary() const { return dictionary; }
    void Reflect(engine::Reflector& r) override { r("dictionary", dictionary); }

    ObjectDictionary dictionary;
};

}  // namespace morvella
