#pragma once
// The coins collected in the current run, without duplicates and in the order collected.
// They wait here until the stage's end writes them to the stage's save record, so a run left
// before its end records none.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/singletons/Singleton.h"

namespace morvella {

class CollectionItemStore : public Global::Singleton<CollectionItemStore> {
public:
    /// Appends `id` unless it is already listed.
    void AddId(std::string_view id);
    /// The collected ids, then an empty list; none when nothing was ever added.
    std::optional<std::vector<std::string>> GetAndClearList();

private:
    std::optional<std::vector<std::string>> _idList;
};

}  // namespace morvella
