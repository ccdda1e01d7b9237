#pragma once
// The name of a sound: every sound of the game is played by such a key, never by a clip.
// An unset key reads "<null>", which finds nothing unless a table holds that very text.
// In files a key is a plain string ("Hoop Break") or {"_key": "Hoop Break"}.

#include <string>
#include <utility>

#include "engine/scene/ReflectIO.h"

namespace morvella {

class CommonSoundKey {
public:
    static constexpr const char* NULL_TEXT = "<null>";

    CommonSoundKey() = default;
    explicit CommonSoundKey(std::string key) : _key(std::move(key)) {}

    const std::string& key() const { return _key; }
    operator const std::string&() const { return _key; }  // NOLINT: keys are handed to players as text

    bool operator==(const CommonSoundKey&) const = default;

private:
    std::string _key = NULL_TEXT;
};

}  // namespace morvella

namespace engine {

template <>
struct FieldIO<morvella::CommonSoundKey, void> {
    static void Read(const nlohmann::json& j, morvella::CommonSoundKey& field, ReadContext& context);
    static void Write(nlohmann::json& j, const morvella::CommonSoundKey& field);
};

}  // namespace engine
