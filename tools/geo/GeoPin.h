#pragma once
// A placed address on the map: the answered request it was placed from.

#include "GeocodingResponse.h"
#include "engine/scene/Component.h"

namespace morvella::geo {

class GeoPin : public engine::Component {
public:
    const GeocodingResult& result() const { return _result; }
    void set_result(GeocodingResult result) { _result = std::move(result); }

    void Reflect(engine::Reflector& r) override;

private:
    GeocodingResult _result;
};

}  // namespace morvella::geo
