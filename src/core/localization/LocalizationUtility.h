#pragma once
// Small helpers of the older localization interface.

#include <vector>

namespace morvella {

class LocalizationUtility {
public:
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>* array) {
        return !array || array->empty();
    }
};

}  // namespace morvella
