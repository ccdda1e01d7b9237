#pragma once
// Format versions of the save record, stored as their numbers.

namespace morvella {

enum class SaveDataVersion : int {
    v1_0_1 = 0,
    v1_0_2 = 1,
    v1_0_3 = 2,
    Size = 3,
};

}  // namespace morvella
