/*
 * Registers the cipher settings asset and checks that its key and IV each have the accepted form.
 */
#include "core/save/SaveDataStreamSettings.h"

#include <algorithm>
#include <cctype>

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(SaveDataStreamSettings);

namespace {

bool IsCipherString(const std::string& text) {
    // Sixteen bytes fill one AES block and a 128-bit key, so an unset, empty string fails.
    return text.size() == 16 && std::all_of(text.begin(), text.end(), [](char c) {
               // The cast keeps bytes above 0x7F from reaching isalnum as negative values, which
               // is undefined.
               return std::isalnum(static_cast<unsigned char>(c));
           });
}

}  // namespace

bool SaveDataStreamSettings::IsValid() const {
    return IsCipherString(_key) && IsCipherString(_iv);
}

}  // namespace morvella
