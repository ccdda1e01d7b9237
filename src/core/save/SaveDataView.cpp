/*
 * Turns a save record into readable JSON, replacing the player id before any text is produced.
 */
#include "core/save/SaveDataView.h"

#include <nlohmann/json.hpp>

#include "engine/scene/ReflectIO.h"

namespace morvella {

std::string SaveDataView::ToIndentedJson(const PlayerSaveData& record) {
    // WriteFields takes a mutable reference, hence the cast on a const record.
    nlohmann::ordered_json json = engine::WriteFields(const_cast<PlayerSaveData&>(record));
    // Assigning to an existing key in ordered_json keeps its position.
    json["_playerID"] = MaskedId(record.playerID());
    // The replace handler matters: by default dump throws on invalid UTF-8.
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string SaveDataView::MaskedId(std::string_view id) {
    return id.empty() ? std::string() : std::string("<hidden>");
}

}  // namespace morvella
