/*
 * Maps key codes to their names and back through one table built from the same macro list as the
 * enum, so the index is the code.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace engine {
namespace {

constexpr std::array kNames = {std::string_view("None"),
#define MV_KEY_NAME(name) std::string_view(#name),
                               MV_KEY_CODES(MV_KEY_NAME)
#undef MV_KEY_NAME
};
static_assert(kNames.size() == static_cast<size_t>(KeyCode::Count));

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    auto index = static_cast<size_t>(key);
    // A negative code wraps to a huge index and gets "None" too.
    return index < kNames.size() ? kNames[index] : std::string_view("None");
}

KeyCode KeyCodeFromName(std::string_view name) {
    for (size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

}  // namespace engine
