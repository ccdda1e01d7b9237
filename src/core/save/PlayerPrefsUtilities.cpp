/*
 * Moves JSON text between records and the engine's preferences; malformed text parses to a
 * discarded value instead of throwing, so it counts as no record.
 */
#include "core/save/PlayerPrefsUtilities.h"

namespace morvella {

bool PlayerPrefsUtilities::TryReadJson(std::string_view key, nlohmann::json& json) {
    engine::IPreferences& prefs = engine::Preferences::Current();
    if (!prefs.HasKey(key)) return false;
    json = nlohmann::json::parse(prefs.GetString(key), nullptr, false);
    return json.is_object();
}

void PlayerPrefsUtilities::SetJson(std::string_view key, const std::string& text) {
    engine::Preferences::Current().SetString(key, text);
}

}  // namespace morvella
