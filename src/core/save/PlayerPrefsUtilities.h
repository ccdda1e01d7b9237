#pragma once
// Generic reads and writes of a JSON record under a key of the engine's preferences. The
// value is the record's compact JSON in the clear: nothing secret belongs here.

#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/Preferences.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

class PlayerPrefsUtilities {
public:
    /// The record under `key` read onto a default one; null when there is none or it does not
    /// read as a JSON object.
    template <class T>
    static std::shared_ptr<T> GetObject(std::string_view key) {
        nlohmann::json json;
        if (!TryReadJson(key, json)) return nullptr;
        auto value = std::make_shared<T>();
        // Records written by an older version may hold keys this one no longer reads.
        engine::ReadContext context("preferences: " + std::string(key), engine::ReadContext::Errors::Logged,
                                    engine::ReadContext::UnknownKeys::Allowed);
        engine::ReadFields(json, *value, context);
        return value;
    }
    /// Stores the record's compact JSON under `key` (not saved until the preferences are).
    template <class T>
    static void SetObject(std::string_view key, T& value) {
        SetJson(key, engine::WriteFields(value).dump(-1, ' ', false,
                                                     nlohmann::ordered_json::error_handler_t::replace));
    }

private:
    static bool TryReadJson(std::string_view key, nlohmann::json& json);
    static void SetJson(std::string_view key, const std::string& text);
};

}  // namespace morvella
