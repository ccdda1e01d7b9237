#pragma once
// The save record as a screen may show it (the developer menu and testers): indented JSON in
// the file's key order with the login id masked, so it never reaches a screen or a picture.

#include <string>
#include <string_view>

#include "core/save/PlayerSaveData.h"

namespace morvella {

class SaveDataView {
public:
    /// Indented by two, "_playerID" as MaskedId gives it; invalid UTF-8 shown as U+FFFD.
    static std::string ToIndentedJson(const PlayerSaveData& record);
    /// "<hidden>" when the id is set, empty when it is not.
    static std::string MaskedId(std::string_view id);
};

}  // namespace morvella
