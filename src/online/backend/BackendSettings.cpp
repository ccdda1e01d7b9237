/*
 * Registers the settings asset type and builds the base address for requests, from the override or
 * the title id, without trailing slashes.
 */
#include "online/backend/BackendSettings.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(BackendSettings);

std::string BackendSettings::ApiAddress() const {
    std::string address =
        _apiAddressOverride.empty() ? "https://" + _titleId + ".playfabapi.com" : _apiAddressOverride;
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

}  // namespace morvella
