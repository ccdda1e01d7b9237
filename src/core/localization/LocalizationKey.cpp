/*
 * Gives a key's name as text, or its signed number when the name is empty.
 */
#include "core/localization/LocalizationKey.h"

namespace morvella {

std::string LocalizationKeyLabel(LocalizationKey key) {
    std::string_view name = LocalizationKeyName(key);
    return name.empty() ? std::to_string(static_cast<std::int32_t>(key)) : std::string(name);
}

}  // namespace morvella
