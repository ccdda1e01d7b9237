#pragma once
// The thirteen play statistics, stored and compared as numbers; None is a score kind counted
// under no statistic.

#include <array>
#include <string_view>

namespace morvella {

enum class StatType : int {
    PeopleConnected = 0,
    PeopleDevoured = 1,
    TotalEarnings = 2,
    HoopsCleared = 3,
    CalorieIntake = 4,
    AnimalsAccosted = 5,
    VehiclesWrecked = 6,
    FurnishingsFlogged = 7,
    FootballsKicked = 8,
    CreatureThrashings = 9,
    AnomaliesEncountered = 10,
    SpectaclesShattered = 11,
    WigsFlipped = 12,
    None = 13,
};

/// "PeopleConnected" ... "None"; "" for a value outside the list.
constexpr std::string_view StatTypeName(StatType type) {
    constexpr std::array<std::string_view, 14> names = {"PeopleConnected",      "PeopleDevoured",
                                                        "TotalEarnings",        "HoopsCleared",
                                                        "CalorieIntake",        "AnimalsAccosted",
                                                        "VehiclesWrecked",      "FurnishingsFlogged",
                                                        "FootballsKicked",      "CreatureThrashings",
                                                        "AnomaliesEncountered", "SpectaclesShattered",
                                                        "WigsFlipped",          "None"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(names.size()) ? names[static_cast<size_t>(i)] : std::string_view();
}

}  // namespace morvella
