/*
 * Both overloads walk the items in table order and build a new list. Items with an empty key are
 * skipped, so a position in the result need not equal the item's index.
 */
#include "core/containers/ReorderableObjectDictionary.h"

#include "core/helpers/MVGlobalExtensions.h"

namespace morvella {

std::vector<std::string> ReorderableObjectDictionary::GetAllKeys() const {
    std::vector<std::string> keys;
    for (const Item& item : items)
        if (!item.key.empty()) keys.push_back(item.key);
    return keys;
}

std::vector<std::string> ReorderableObjectDictionary::GetAllKeys(std::string_view rule) const {
    std::vector<std::string> keys;
    for (const Item& item : items)
        if (!item.key.empty()) keys.push_back(MVGlobalExtensions::E_Format(rule, item.key));
    return keys;
}

}  // namespace morvella
