#pragma once
// A settings asset holding one ordered list ("list").

#include "core/containers/ReorderableObjectList.h"
#include "engine/scene/Asset.h"

namespace morvella {

class ListObject : public engine::Asset {
public:
    const ReorderableObjectList& List() const { return list; }
    void Reflect(engine::Reflector& r) override { r("list", list); }

    ReorderableObjectList list;
};

}  // namespace morvella
