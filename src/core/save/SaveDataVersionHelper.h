/*
 * Names the save format that upgraded records are stamped with, and turns version numbers into
 * text for the log.
 */
#pragma once
// The newest save-record format.

#include <string_view>

#include "core/save/SaveDataVersion.h"

namespace morvella {

class SaveDataVersionHelper {
public:
    // Names its enumerator directly, so a format added to the enum becomes the latest only once
    // this line changes too.
    static constexpr SaveDataVersion GetLatestVersion() { return SaveDataVersion::v1_0_3; }
    /// "v1_0_1", "v1_0_2", "v1_0_3", "Size"; "" for other values.
    static constexpr std::string_view GetName(SaveDataVersion version) {
        switch (version) {
            case SaveDataVersion::v1_0_1:
                return "v1_0_1";
            case SaveDataVersion::v1_0_2:
                return "v1_0_2";
            case SaveDataVersion::v1_0_3:
                return "v1_0_3";
            case SaveDataVersion::Size:
                return "Size";
        }
        // Reached by numbers outside 0 to 3, which a stored version cast to the enum can hold.
        return "";
    }
};

}  // namespace morvella
