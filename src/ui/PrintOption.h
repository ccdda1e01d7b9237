#pragma once
// The style of a printed receipt line.

#include <cstdint>

namespace morvella {

enum class PrintOption : std::int32_t {
    Normal = 0,
    Header = 1,
    Highlight = 2,
};

}  // namespace morvella
