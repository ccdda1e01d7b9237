#pragma once
// The answer a dialog leaves after it has closed.

#include <cstdint>

namespace morvella {

enum class FormResult : std::int32_t {
    Yes = 0,
    No = 1,
    Skip = 2,
};

}  // namespace morvella
