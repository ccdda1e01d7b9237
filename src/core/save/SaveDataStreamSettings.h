#pragma once
// The save store's cipher settings: the AES key and IV as two 16-character strings of
// letters and digits (their UTF-8 bytes are the key and IV). A file written with one pair
// reads only with the same pair.
//
//   {"type": "SaveDataStreamSettings", "_key": "...", "_iv": "..."}

#include <string>

#include "core/settings/MVSettingsAsset.h"

namespace morvella {

class SaveDataStreamSettings : public MVSettingsAsset {
public:
    static constexpr const char* kAssetPath = "settings/save/SaveDataStreamSettings";

    const std::string& key() const { return _key; }
    const std::string& iv() const { return _iv; }
    void set_key(std::string key) { _key = std::move(key); }
    void set_iv(std::string iv) { _iv = std::move(iv); }
    /// Both strings are 16 letters or digits.
    bool IsValid() const;

    void Reflect(engine::Reflector& r) override { r("_key", _key)("_iv", _iv); }

private:
    std::string _key;
    std::string _iv;
};

}  // namespace morvella
