#pragma once
// A settings asset holding one keyed table ("dict").

#include "core/containers/ReorderableObjectDictionary.h"
#include "engine/scene/Asset.h"

namespace morvella {

class DictionaryObject : public engine::Asset {
public:
    const ReorderableObjectDictionary& Dict() const { return dict; }
    void Reflect(engine::Reflector& r) override { r("dict", dict); }

    ReorderableObjectDictionary dict;
};

}  // namespace morvella
