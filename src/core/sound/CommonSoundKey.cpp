/*
 * Converts sound keys from and to JSON, accepting a string, null or an object around either, and
 * writing the plain string.
 */
#include "core/sound/CommonSoundKey.h"

#include <stdexcept>

namespace engine {

void FieldIO<morvella::CommonSoundKey, void>::Read(const nlohmann::json& j, morvella::CommonSoundKey& field,
                                                   ReadContext&) {
    const nlohmann::json* text = &j;
    if (j.is_object()) {
        auto it = j.find("_key");
        // An object without "_key" leaves the field as it was.
        if (it == j.end()) return;
        text = &*it;
    }
    // An explicit null gives an empty key, which differs from the "<null>" text of an unset one.
    if (text->is_null()) {
        field = morvella::CommonSoundKey(std::string());
    } else if (text->is_string()) {
        field = morvella::CommonSoundKey(text->get<std::string>());
    } else {
        throw std::runtime_error("expected a sound key (a string)");
    }
}

void FieldIO<morvella::CommonSoundKey, void>::Write(nlohmann::json& j,
                                                    const morvella::CommonSoundKey& field) {
    j = field.key();
}

}  // namespace engine
