#pragma once
// One id in a list of flags (a passed checkpoint, a collected coin); new until shown.
//   {"id": "C01", "isNew": true}

#include <string>

#include "engine/scene/ReflectIO.h"

namespace morvella {

struct FlagData {
    std::string id;
    bool isNew = true;

    FlagData() = default;
    explicit FlagData(std::string id) : id(std::move(id)) {}

    void Reflect(engine::Reflector& r) { r("id", id)("isNew", isNew); }
};

}  // namespace morvella
