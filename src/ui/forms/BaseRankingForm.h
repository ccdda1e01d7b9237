#pragma once
// What the two leaderboard forms share: a list of rows made from a template under a layout
// group (rows are made as needed and never destroyed; those beyond a reply are hidden), a row
// of the player's own standing apart from the list, and the two ways of asking for a board:
// its top straight from the backend, or through the server function that leaves out marked
// players. Replies are outside input: at most the 100 entries asked for are read, and a
// server reply with a value of the wrong kind counts as failed.
//
//   {"type": "UniqueRankingForm", "_rankingItemLayoutGroup": "./Root/Panel/List",
//    "_rankingItemTemplate": "templates/ui/ranking/RankingItem", "_yourRankingItem": "./Root/Panel/You",
//    "_loadingIndicator": "./Root/Panel/Loading", "_highlightColor": [1, 0.85, 0.4, 1]}

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Template.h"
#include "online/BasePlayFabHelper.h"
#include "ui/BaseLoadingIndicator.h"
#include "ui/RankingItem.h"
#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class BaseRankingForm : public BaseAnimationForm {
public:
    using LeaderboardEntry = BasePlayFabHelper::LeaderboardEntry;
    static constexpr std::int32_t kMaxResultsCount = 100;
    static constexpr const char* kNoName = "No Name";

    /// What "GetLeaderboardWithAntiCheat" answered, read.
    struct AntiCheatReply {
        std::vector<LeaderboardEntry> entries;
        std::optional<LeaderboardEntry> myEntry;
        std::int32_t offset = 0;
    };
    /// Reads a server function's result: false, with one warning, for a missing result, a
    /// non-zero "ErrorCode" (its "Error" logged) or a value of the wrong kind. A missing
    /// "Leaderboard", "MyEntry" or "Offset" reads as none, none and 0.
    bool TryReadAntiCheatReply(const nlohmann::json* result, bool hasMyEntry, AntiCheatReply& reply) const;
    /// The list's name: "No Name" for an empty one, else without its last `suffixLength`
    /// characters when it is longer than that (a character is never split).
    static std::string ListedName(const std::string& displayName, int suffixLength);

    /// The top of a board from the backend; an empty or failed reply changes nothing.
    engine::Routine ShowTopRankingProcess(const std::string& statName);
    /// The board through the server function, with the player's own entry when `hasMyEntry`.
    engine::Routine ShowAntiCheatRankingProcess(const std::string& statName, bool hasMyEntry);
    /// Fills the list from `entries` (at most 100), ranking equal values alike; values of 0 or
    /// less are hidden and take no rank. Only the row of `highlightId` gets its background.
    void ShowRankingItems(const std::vector<LeaderboardEntry>& entries, const std::string& highlightId);
    /// Makes sure at least `count` rows exist.
    void CreateRankingItems(size_t count);
    /// Hides every row and the player's own.
    void HideRankingItems();
    /// The own row as "-", the name as given, "-".
    void ShowYourRankingItemWhenYouDontEntry(const std::string& displayName);
    /// The own row from the first entry of an around-player reply (null or empty: not on the board).
    void ShowYourRankingItemWhenYouEntry(const std::vector<LeaderboardEntry>* around);
    /// The own row from an entry; its place counts from the server's offset when one came.
    void ShowYourRankingItemWhenYouEntry(const LeaderboardEntry* entry);
    void ShowLoadIndicator();
    void HideLoadIndicator();

    const std::vector<engine::Ref<RankingItem>>& rankingItems() const { return _rankingItems; }
    RankingItem* yourRankingItem() const { return _yourRankingItem.get(); }
    std::int32_t validScoreOffset() const { return _validScoreOffset; }
    engine::Color highlightColor() const { return _highlightColor; }

    void Reflect(engine::Reflector& r) override;

protected:
    static BasePlayFabHelper* Helper() { return BasePlayFabHelper::instance(); }

    engine::Ref<engine::LayoutGroup> _rankingItemLayoutGroup;
    std::shared_ptr<engine::Template> _rankingItemTemplate;
    engine::Color _highlightColor{1, 1, 1, 1};
    engine::Ref<RankingItem> _yourRankingItem;
    engine::Ref<BaseLoadingIndicator> _loadingIndicator;
    std::vector<engine::Ref<RankingItem>> _rankingItems;
    std::int32_t _validScoreOffset = -1;
};

}  // namespace morvella
