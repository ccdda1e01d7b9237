/*
 * Holds the list in an optional that the first AddId creates, which lets GetAndClearList tell
 * "nothing ever added" from "already emptied".
 */
#include "stage/objects/CollectionItemStore.h"

#include <algorithm>

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(CollectionItemStore);

void CollectionItemStore::AddId(std::string_view id) {
    if (!_idList) _idList.emplace();
    if (std::find(_idList->begin(), _idList->end(), id) == _idList->end()) _idList->emplace_back(id);
}

std::optional<std::vector<std::string>> CollectionItemStore::GetAndClearList() {
    if (!_idList) return std::nullopt;
    std::vector<std::string> ids = std::move(*_idList);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly.
    _idList->clear();
    return ids;
}

}  // namespace morvella
