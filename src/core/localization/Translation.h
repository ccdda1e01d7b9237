#pragma once
// One language's text of a dictionary row. A missing translation and an empty one both count
// as no translation.

#include <string>

#include "engine/scene/ReflectIO.h"

namespace morvella {

struct Translation {
    std::string text;

    static bool IsNullOrEmpty(const Translation* translation) {
        return !translation || translation->text.empty();
    }
    explicit operator bool() const { return !text.empty(); }

    void Reflect(engine::Reflector& r) { r("text", text); }
};

}  // namespace morvella
