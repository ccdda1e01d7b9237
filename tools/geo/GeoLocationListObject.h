#pragma once
// The addresses to place, one a line (line feeds only), as a settings asset:
//
//   {"type": "GeoLocationListObject", "textData": "Harbour Hall\nNorth Gate"}

#include <string>

#include "core/settings/MVSettingsAsset.h"
#include "engine/scene/ReflectIO.h"

namespace morvella::geo {

class GeoLocationListObject : public MVSettingsAsset {
public:
    const std::string& textData() const { return _textData; }
    void set_textData(std::string text) { _textData = std::move(text); }

    void Reflect(engine::Reflector& r) override { r("textData", _textData); }

private:
    std::string _textData;
};

/// One named place; nothing reads it.
struct GeoLocationData {
    std::string locationName;
    void Reflect(engine::Reflector& r) { r("locationName", locationName); }
};

}  // namespace morvella::geo
