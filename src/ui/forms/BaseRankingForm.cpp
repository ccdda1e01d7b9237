/*
 * Fetches a leaderboard and draws it into a pool of reusable rows, plus a separate row for the
 * player. Both request processes show the loading indicator, reset `_validScoreOffset` to -1, wait
 * for the helper's answer and hide the indicator before they draw. The top-ranking process draws
 * the list alone, while the anti-cheat one first parses a JSON reply and also draws the player's
 * row. That reply's offset must be stored before the player's row is drawn, because the place is
 * computed from it. A failed or empty answer leaves the rows as they were.
 */
#include "ui/forms/BaseRankingForm.h"

#include <algorithm>
#include <limits>

#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Log.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Utf8.h"
#include "startup/WaitForRoutine.h"

namespace morvella {
namespace {

const engine::Logger log{"ranking"};

int SuffixLength() {
    const MVGameSettings* settings = MVGameSettings::main();
    // Falls back to 6 when no game settings are loaded.
    return settings ? settings->suffixLength() : 6;
}

std::string SavedPlayFabId() {
    return SaveDataStream::TryGetOrLoadPlayerSaveData()->playFabID();
}

std::string SavedPlayerName() {
    return SaveDataStream::TryGetOrLoadPlayerSaveData()->playerName();
}

// True only for JSON integers within 32 bits; a fraction such as 3.0, a string or null fails.
bool FitsInt32(const nlohmann::json& value) {
    // Unsigned values are tested first: read as signed 64-bit, a huge one would wrap to a negative
    // number and could pass.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (!value.is_number_integer()) return false;
    const std::int64_t n = value.get<std::int64_t>();
    return n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
}

std::string ErrorText(const nlohmann::json& result) {
    auto text = result.find("Error");
    if (text == result.end()) return {};
    // An error that is not a string is returned as its JSON text; a missing one gives an empty
    // string.
    return text->is_string() ? text->get<std::string>() : text->dump();
}

}  // namespace

void BaseRankingForm::Reflect(engine::Reflector& r) {
    BaseAnimationForm::Reflect(r);
    r("_rankingItemLayoutGroup", _rankingItemLayoutGroup)("_rankingItemTemplate", _rankingItemTemplate)(
        "_highlightColor", _highlightColor)("_yourRankingItem", _yourRankingItem)("_loadingIndicator",
                                                                                  _loadingIndicator);
}

// Cuts the last `suffixLength` characters off a name: with 6, "Anna123456" becomes "Anna". A name
// no longer than the suffix is returned whole, so the result is never empty.
std::string BaseRankingForm::ListedName(const std::string& displayName, int suffixLength) {
    if (displayName.empty()) return kNoName;
    // Byte offsets at which each UTF-8 character starts, so the cut counts characters and cannot
    // split one.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < displayName.size();) {
        starts.push_back(i);
        engine::utf8::Next(displayName, i);
    }
    if (suffixLength <= 0 || starts.size() <= static_cast<std::size_t>(suffixLength)) return displayName;
    return displayName.substr(0, starts[starts.size() - static_cast<std::size_t>(suffixLength)]);
}

// Grows the pool to `count` rows and never shrinks it; surplus rows are hidden by
// `ShowRankingItems`. Without a template or a layout group nothing is added.
void BaseRankingForm::CreateRankingItems(size_t count) {
    engine::LayoutGroup* group = _rankingItemLayoutGroup.get();
    if (!_rankingItemTemplate || !group) return;
    while (_rankingItems.size() < count) {
        engine::SceneObject* row =
            engine::Instantiate(_rankingItemTemplate, &group->sceneObject()->transform());
        RankingItem* item = row ? row->GetComponent<RankingItem>() : nullptr;
        if (!item) {
            log.Warning("The row template of {} has no RankingItem", sceneObject()->name());
            return;
        }
        row->set_name(_rankingItemTemplate->rootName());
        _rankingItems.emplace_back(item);
    }
}

// Fills one row per entry, at most `kMaxResultsCount`. Equal values share a rank and the next
// value skips the places they took: 50, 40, 40, 30 rank 1, 2, 2, 4. This needs entries sorted by
// value, since only neighbours are compared.
void BaseRankingForm::ShowRankingItems(const std::vector<LeaderboardEntry>& entriesIn,
                                       const std::string& highlightId) {
    const size_t count = std::min(entriesIn.size(), static_cast<size_t>(kMaxResultsCount));
    CreateRankingItems(count);
    const int suffixLength = SuffixLength();
    std::int64_t rank = 1;
    // Only positive values reach the comparison, so this minimum makes the first shown entry start
    // a new run.
    std::int64_t lastValue = std::numeric_limits<std::int64_t>::min();
    std::int64_t run = 0;
    // Goes over the whole pool, not just `count`, so rows left from a longer list are hidden.
    // Entries at 0 or below are hidden too and take no part in the ranking.
    for (size_t i = 0; i < _rankingItems.size(); ++i) {
        RankingItem* item = _rankingItems[i].get();
        if (!item) continue;
        if (i >= count || entriesIn[i].StatValue <= 0) {
            item->sceneObject()->SetActive(false);
            continue;
        }
        const LeaderboardEntry& entry = entriesIn[i];
        if (entry.StatValue == lastValue) {
            ++run;
        } else {
            // `run` is the number of rows that shared the previous rank; it is 0 at the first
            // entry, which keeps rank 1.
            rank += run;
            lastValue = entry.StatValue;
            run = 1;
        }
        item->sceneObject()->SetActive(true);
        item->SetTexts(std::to_string(rank), ListedName(entry.DisplayName, suffixLength),
                       std::to_string(entry.StatValue));
        item->SetHighlight(entry.PlayFabId == highlightId, _highlightColor);
    }
    if (engine::LayoutGroup* group = _rankingItemLayoutGroup.get()) {
        // Switched off and on so the group arranges the rows whose active state has just changed.
        group->set_enabled(false);
        group->set_enabled(true);
    }
}

void BaseRankingForm::HideRankingItems() {
    for (const engine::Ref<RankingItem>& item : _rankingItems)
        if (item) item->sceneObject()->SetActive(false);
    if (RankingItem* own = _yourRankingItem.get()) own->sceneObject()->SetActive(false);
}

// Shows the name with dashes for rank and score. The name is used as given, without cutting a
// suffix.
void BaseRankingForm::ShowYourRankingItemWhenYouDontEntry(const std::string& displayName) {
    RankingItem* own = _yourRankingItem.get();
    if (!own) return;
    own->sceneObject()->SetActive(true);
    own->SetTexts("-", displayName, "-");
}

void BaseRankingForm::ShowYourRankingItemWhenYouEntry(const std::vector<LeaderboardEntry>* around) {
    // Only the first entry is used; a null or empty list counts as having no entry.
    ShowYourRankingItemWhenYouEntry(around && !around->empty() ? &around->front() : nullptr);
}

void BaseRankingForm::ShowYourRankingItemWhenYouEntry(const LeaderboardEntry* entry) {
    // A score of 0 or less is treated like no entry, matching the list, which hides such rows.
    if (!entry || entry->StatValue <= 0) {
        ShowYourRankingItemWhenYouDontEntry(SavedPlayerName());
        return;
    }
    RankingItem* own = _yourRankingItem.get();
    if (!own) return;
    own->sceneObject()->SetActive(true);
    // Positions count from 0, hence the + 1. With an offset, that many places are taken off first:
    // position 12 and offset 3 give place 10. -1 means no offset was received.
    const std::int64_t place = _validScoreOffset == -1
                                   ? static_cast<std::int64_t>(entry->Position) + 1
                                   : static_cast<std::int64_t>(entry->Position) - _validScoreOffset + 1;
    own->SetTexts(std::to_string(place), ListedName(entry->DisplayName, SuffixLength()),
                  std::to_string(entry->StatValue));
}

void BaseRankingForm::ShowLoadIndicator() {
    if (BaseLoadingIndicator* indicator = _loadingIndicator.get()) indicator->Show();
}

void BaseRankingForm::HideLoadIndicator() {
    if (BaseLoadingIndicator* indicator = _loadingIndicator.get()) indicator->Hide();
}

engine::Routine BaseRankingForm::ShowTopRankingProcess(const std::string& statNameIn) {
    // Copied because the caller's string may be gone once the routine resumes after a wait.
    const std::string statName = statNameIn;
    ShowLoadIndicator();
    _validScoreOffset = -1;
    std::vector<LeaderboardEntry> entries;
    bool answered = false;
    // The callback writes into this routine's locals, which stay alive while it waits below. The
    // entries are copied, as the reply is only lent through a pointer.
    const BasePlayFabHelper::EntriesCallback got = [&](bool ok, const std::vector<LeaderboardEntry>* reply) {
        answered = ok && reply;
        if (answered) entries = *reply;
    };
    // Without a helper nothing is requested and `answered` stays false, so only the indicator is
    // switched on and off.
    if (BasePlayFabHelper* helper = Helper())
        co_await WaitForRoutine(StartRoutine(helper->RequestLeaderboard(statName, 0, kMaxResultsCount, got)));
    HideLoadIndicator();
    if (answered && !entries.empty()) ShowRankingItems(entries, SavedPlayFabId());
}

// Checks and reads the function's reply into `reply`. Missing or null fields for the board, offset
// and own entry are accepted and keep their defaults, but a malformed one fails the whole reply.
// On false `reply` may be partly filled and must not be used.
bool BaseRankingForm::TryReadAntiCheatReply(const nlohmann::json* result, bool hasMyEntry,
                                            AntiCheatReply& reply) const {
    reply = {};
    if (!result || !result->is_object()) {
        log.Warning("The leaderboard function answered no result object");
        return false;
    }
    auto code = result->find("ErrorCode");
    // A missing code or 0 means success; any other number is reported with the reply's error text.
    if (code != result->end()) {
        if (!FitsInt32(*code)) {
            log.Warning("The leaderboard function's ErrorCode is not a number");
            return false;
        }
        if (code->get<std::int64_t>() != 0) {
            log.Warning("{}", ErrorText(*result));
            return false;
        }
    }
    auto board = result->find("Leaderboard");
    if (board != result->end() && !board->is_null()) {
        if (!board->is_array()) {
            log.Warning("The leaderboard function's Leaderboard is not a list");
            return false;
        }
        BasePlayFabHelper* helper = Helper();
        const size_t count = std::min(board->size(), static_cast<size_t>(kMaxResultsCount));
        for (size_t i = 0; i < count; ++i) {
            // One unreadable entry rejects the reply rather than leaving a gap that would shift
            // the ranks. Having no helper to read it counts as unreadable.
            std::optional<LeaderboardEntry> entry =
                helper && (*board)[i].is_object() ? helper->ReadLeaderboardEntry((*board)[i]) : std::nullopt;
            if (!entry) {
                log.Warning("The leaderboard function's entry {} is not an entry", i);
                return false;
            }
            reply.entries.push_back(*entry);
        }
    }
    auto offset = result->find("Offset");
    if (offset != result->end() && !offset->is_null()) {
        if (!FitsInt32(*offset)) {
            log.Warning("The leaderboard function's Offset is not a 32-bit number");
            return false;
        }
        reply.offset = offset->get<std::int32_t>();
    }
    auto mine = result->find("MyEntry");
    // `MyEntry` is ignored, even if malformed, when the caller did not ask for it.
    if (hasMyEntry && mine != result->end() && !mine->is_null()) {
        BasePlayFabHelper* helper = Helper();
        std::optional<LeaderboardEntry> entry =
            helper && mine->is_object() ? helper->ReadLeaderboardEntry(*mine) : std::nullopt;
        if (!entry) {
            log.Warning("The leaderboard function's MyEntry is not an entry");
            return false;
        }
        reply.myEntry = *entry;
    }
    return true;
}

engine::Routine BaseRankingForm::ShowAntiCheatRankingProcess(const std::string& statNameIn, bool hasMyEntry) {
    // Copied for the same reason as in `ShowTopRankingProcess`: the reference may not outlast the
    // wait.
    const std::string statName = statNameIn;
    ShowLoadIndicator();
    _validScoreOffset = -1;
    AntiCheatReply reply;
    bool read = false;
    nlohmann::ordered_json argument = nlohmann::ordered_json::object();
    argument["StartPosition"] = 0;
    argument["MaxResultsCount"] = kMaxResultsCount;
    argument["StatisticName"] = statName;
    argument["RequestMyEntry"] = hasMyEntry;
    // Runs while the routine waits, so `reply` and `read` are still alive. `read` turns true only
    // for a reply that was parsed completely.
    const BasePlayFabHelper::FunctionCallback got = [&](bool ok, const nlohmann::json* result,
                                                        const std::string& report) {
        if (!ok) {
            log.Warning("{}", report);
            return;
        }
        read = TryReadAntiCheatReply(result, hasMyEntry, reply);
    };
    if (BasePlayFabHelper* helper = Helper())
        co_await WaitForRoutine(
            StartRoutine(helper->RequestServerFunction("GetLeaderboardWithAntiCheat", argument, got)));
    HideLoadIndicator();
    if (!read || reply.entries.empty()) co_return;
    // Stored only now, after a usable reply, and before the player's row that reads it.
    _validScoreOffset = reply.offset;
    ShowRankingItems(reply.entries, SavedPlayFabId());
    // Also runs when no own entry was requested or found; null then shows the saved name with
    // dashes.
    ShowYourRankingItemWhenYouEntry(reply.myEntry ? &*reply.myEntry : nullptr);
}

}  // namespace morvella
