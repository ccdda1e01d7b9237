#pragma once
// Seeded, repeatable mutations of real inputs for the readers' fuzz loops: byte edits of a
// text (pieces of JSON and of input lines put in, ranges cut or doubled, bytes changed) and
// value edits of a parsed JSON document (a value swapped for one of another kind, a key
// dropped or renamed, a subtree copied elsewhere). The same seed gives the same inputs on
// every machine; a failing round is found again from its seed and number.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace morvella::testing {

class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : _random(seed) {}

    /// A number from 0 to `bound` - 1.
    std::uint64_t Below(std::uint64_t bound) { return bound ? _random() % bound : 0; }
    /// `text` after 1 to 4 byte edits.
    std::string Text(std::string text);
    /// `document` after 1 to 3 value edits.
    nlohmann::json Json(nlohmann::json document);

private:
    nlohmann::json Value();
    std::mt19937_64 _random;
};

/// The JSON files under `folder`, recursively, in name order.
std::vector<std::filesystem::path> JsonFilesUnder(const std::filesystem::path& folder);

/// Rounds for a loop of a few seconds: fewer under the sanitizers, which run several times slower.
constexpr int FuzzRounds(int rounds) {
#if defined(__SANITIZE_ADDRESS__)
    return rounds / 4;
#else
    return rounds;
#endif
}

}  // namespace morvella::testing
