/*
 * Answers the backend's client operations inside the process, from accounts held in memory and
 * kept in one JSON file. A request goes from Send into a queue; Poll counts it down and hands it
 * to Answer, which loads the file on first need and lets Handle pick the operation's method.
 * LoginWithCustomID has to come first, because the other operations find their account through the
 * ticket it hands out. Statistics carry a version, which voids old values after a reset, and an
 * order number, which settles ties. Methods that change accounts, statistics or versions write the
 * whole state back with Store; tickets are not written, so a new process needs a new login.
 */
#include "online/backend/EmbeddedBackend.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"
#include "online/backend/BackendJson.h"

namespace morvella::backend {
namespace {

using nlohmann::json;

const engine::Logger log{"online"};
// Load accepts this version alone, so raising the number makes it set existing files aside and
// start empty.
constexpr int kFileVersion = 1;
// Upper bound for the entries of one leaderboard reply; larger requested counts are clamped to it,
// not refused.
constexpr std::int32_t kMaxResults = 100;

// Gives two hex characters per byte, so 8 bytes make 16 characters. An empty string means the
// random source failed, and callers must test for it.
std::string RandomHex(size_t bytes) {
    engine::Bytes random;
    if (!engine::Crypto::TryRandomBytes(bytes, random)) return {};
    return engine::Crypto::ToHex(random);
}

}  // namespace

// Does not touch the file; Load reads it when the first request is answered, or at a
// ResetStatistic or MarkCheater before that.
EmbeddedBackend::EmbeddedBackend(std::filesystem::path file) : _file(std::move(file)) {}

// Never answers on the spot: done runs from a later Poll. Dumping and parsing again turns the
// ordered JSON into the plain kind that the readers in BackendJson.h take.
void EmbeddedBackend::Send(const std::string& operation, const nlohmann::ordered_json& body,
                           const std::string& sessionTicket, Done done) {
    _pending.push_back({operation, json::parse(body.dump()), sessionTicket, std::move(done), _latencyPolls});
}

void EmbeddedBackend::Poll() {
    JsonBackendClient::Poll();
    // Due requests leave the queue before one is answered, because a done callback may call Send,
    // and adding to _pending during the loop would upset the iteration. What a callback sends
    // waits for a later Poll.
    std::vector<Pending> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        // The count drops before the test, so a latency of 3 is answered at the third Poll, while
        // 1 and 0 both mean the next one.
        if (--it->pollsLeft <= 0) {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& pending : due) Answer(pending);
}

// An error from _inject takes the place of the whole operation: neither Load nor Handle runs, so
// the stored state stays as it was.
void EmbeddedBackend::Answer(Pending& pending) {
    Outcome outcome;
    std::optional<BackendError> injected;
    if (_inject) injected = _inject(pending.operation, pending.body);
    if (injected) {
        outcome.error = *injected;
    } else {
        Load();
        outcome = Handle(pending.operation, pending.body, pending.sessionTicket);
    }
    if (pending.done) pending.done(outcome);
}

// Goes from ticket to player id to account. An unknown ticket and an id without an account end in
// the same 401 error, and this comes before the operation's name is checked, so an unknown
// operation is reported only to a logged-in caller. The account reference handed on stays valid
// during the call, since only Login adds to _accounts.
JsonBackendClient::Outcome EmbeddedBackend::Handle(const std::string& operation, const json& body,
                                                   const std::string& ticket) {
    if (operation == "LoginWithCustomID") return Login(body);
    auto session = _sessions.find(ticket);
    auto account = session == _sessions.end()
                       ? _accounts.end()
                       : std::find_if(_accounts.begin(), _accounts.end(),
                                      [&](const Account& a) { return a.playFabId == session->second; });
    if (account == _accounts.end()) {
        Outcome outcome;
        outcome.error = MakeError(1100, "InvalidSessionTicket", "the session ticket is not valid", 401);
        return outcome;
    }
    if (operation == "UpdateUserTitleDisplayName") return Rename(*account, body);
    if (operation == "UpdatePlayerStatistics") return UpdateStatistics(*account, body);
    if (operation == "GetPlayerStatistics") return GetStatistics(*account, body);
    if (operation == "GetLeaderboard") return Leaderboard(body);
    if (operation == "GetLeaderboardAroundPlayer") return GetAroundPlayer(*account, body);
    if (operation == "ExecuteCloudScript") return RunFunction(*account, body);
    Outcome outcome;
    outcome.error = MakeError(1000, "InvalidParams", "unknown operation", 400);
    return outcome;
}

namespace {

JsonBackendClient::Outcome Ok(json data) {
    JsonBackendClient::Outcome outcome;
    outcome.ok = true;
    outcome.data = std::move(data);
    return outcome;
}

}  // namespace

// Finds the account by custom id, or makes one when CreateAccount is set. A missing CustomId
// passes TryReadOptional and leaves the text empty, so emptiness is tested separately; why is then
// empty too, and the fixed message is used.
JsonBackendClient::Outcome EmbeddedBackend::Login(const json& body) {
    Outcome outcome;
    std::string customId, why;
    bool create = false;
    if (!TryReadOptional(body, "CustomId", customId, why) ||
        !TryReadOptional(body, "CreateAccount", create, why) || customId.empty()) {
        outcome.error = MakeError(1000, "InvalidParams", why.empty() ? "CustomId is required" : why, 400);
        return outcome;
    }
    auto account = std::find_if(_accounts.begin(), _accounts.end(),
                                [&](const Account& a) { return a.customId == customId; });
    bool created = false;
    if (account == _accounts.end()) {
        if (!create) {
            outcome.error = MakeError(1001, "AccountNotFound", "User not found", 400);
            return outcome;
        }
        // The id is made before the account is added, so a failure here leaves no account without
        // an id behind.
        std::string id = NewPlayFabId();
        if (id.empty()) {
            outcome.error = MakeError(1039, "UnknownError", "cannot make a player id", 500);
            return outcome;
        }
        _accounts.push_back({customId, id, {}, false, {}});
        // Adding may move the vector's elements and the old iterator was end(), so it is taken
        // anew.
        account = std::prev(_accounts.end());
        created = true;
        Store();
    }
    std::string ticket = RandomHex(24);
    if (ticket.empty()) {
        outcome.error = MakeError(1039, "UnknownError", "cannot make a session ticket", 500);
        return outcome;
    }
    // Maps to the player id, not to the account's address, which may change when the vector grows.
    // Each login adds a ticket and leaves the player's earlier ones valid.
    _sessions[ticket] = account->playFabId;
    return Ok({{"PlayFabId", account->playFabId}, {"SessionTicket", ticket}, {"NewlyCreated", created}});
}

// Stores the name with the end of the player id behind it and returns that longer form.
// kSuffixLength counts the "#" as well: if it were 5, "Ana" with an id ending in 3F9C would become
// "Ana#3F9C". Load refuses ids shorter than kSuffixLength, which keeps the substr start from going
// below zero.
JsonBackendClient::Outcome EmbeddedBackend::Rename(Account& account, const json& body) {
    Outcome outcome;
    std::string name, why;
    if (!TryReadOptional(body, "DisplayName", name, why) || name.empty()) {
        outcome.error = MakeError(1000, "InvalidParams", why.empty() ? "DisplayName is required" : why, 400);
        return outcome;
    }
    // The suffix keeps names apart; the lists cut it off again.
    std::string stored =
        name + "#" + account.playFabId.substr(account.playFabId.size() - (kSuffixLength - 1));
    // Compares the full stored form, so two players can share a name unless their id endings match
    // too. The account itself is left out, so sending the current name again succeeds.
    for (const Account& other : _accounts) {
        if (&other != &account && other.displayName == stored) {
            outcome.error = MakeError(1058, "NameNotAvailable", "Name not available", 400);
            return outcome;
        }
    }
    account.displayName = stored;
    Store();
    return Ok({{"DisplayName", stored}});
}

// Works in two passes: the whole list is checked first and applied after, so one bad item leaves
// all statistics unchanged. A name given twice counts twice: 5 and 7 on a new statistic make 12.
JsonBackendClient::Outcome EmbeddedBackend::UpdateStatistics(Account& account, const json& body) {
    Outcome outcome;
    auto list = body.find("Statistics");
    if (list == body.end() || !list->is_array()) {
        outcome.error = MakeError(1000, "InvalidParams", "Statistics is required", 400);
        return outcome;
    }
    std::vector<std::pair<std::string, std::int32_t>> updates;
    for (const json& item : *list) {
        std::string name, why;
        std::int32_t value = 0;
        if (!item.is_object() || !TryReadOptional(item, "StatisticName", name, why) ||
            !TryReadOptional(item, "Value", value, why) || name.empty()) {
            outcome.error =
                MakeError(1000, "InvalidParams", why.empty() ? "a statistic without a name" : why, 400);
            return outcome;
        }
        updates.emplace_back(name, value);
    }
    // Values add up (the aggregation the game's statistics are set up with), saturating.
    for (const auto& [name, value] : updates) {
        std::uint32_t version = VersionOf(name);
        Value& stored = account.statistics[name];
        // Order 0 marks an entry that operator[] has just made, as stored values get at least 1. A
        // value from an older version starts again from 0: 500 before a reset and an update of 20
        // after it give 20, not 520.
        if (stored.version != version || stored.order == 0) stored = {0, version, 0};
        // Summed in 64 bits, since the 32-bit sum could overflow before the clamp: 2147483000 +
        // 1000 is held at 2147483647.
        std::int64_t sum = static_cast<std::int64_t>(stored.value) + value;
        stored.value = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
        // Renewed even if the value did not change, which places the player behind others who
        // already had the same value.
        stored.order = ++_order;
    }
    Store();
    return Ok(json::object());
}

// Lists the statistics of the current version; an absent or empty StatisticNames means no filter
// by name.
JsonBackendClient::Outcome EmbeddedBackend::GetStatistics(const Account& account, const json& body) {
    std::vector<std::string> names;
    auto list = body.find("StatisticNames");
    if (list != body.end() && list->is_array())
        for (const json& name : *list)
            if (name.is_string()) names.push_back(name.get<std::string>());
    json statistics = json::array();
    for (const auto& [name, stored] : account.statistics) {
        // Values from before a reset are still stored, but count as not there.
        if (stored.version != VersionOf(name) || stored.order == 0) continue;
        if (!names.empty() && std::find(names.begin(), names.end(), name) == names.end()) continue;
        statistics.push_back({{"StatisticName", name}, {"Value", stored.value}, {"Version", stored.version}});
    }
    return Ok({{"Statistics", std::move(statistics)}});
}

// Builds the list afresh at each call, best first; an entry's index is its 0-based position. The
// result points into _accounts, so it must be dropped before accounts are added. With honestOnly,
// marked accounts are left out and those below them move up.
std::vector<EmbeddedBackend::Ranked> EmbeddedBackend::Ranking(const std::string& name,
                                                              bool honestOnly) const {
    std::uint32_t version = VersionOf(name);
    std::vector<std::pair<const Account*, const Value*>> with;
    for (const Account& account : _accounts) {
        if (honestOnly && account.cheater) continue;
        auto at = account.statistics.find(name);
        if (at != account.statistics.end() && at->second.version == version && at->second.order != 0)
            with.emplace_back(&account, &at->second);
    }
    // Higher values come first, and among equals the one stored earlier. A with 50 (order 3), B
    // with 70 (order 5) and C with 50 (order 2) rank as B, C, A.
    std::stable_sort(with.begin(), with.end(), [](const auto& a, const auto& b) {
        if (a.second->value != b.second->value) return a.second->value > b.second->value;
        return a.second->order < b.second->order;
    });
    std::vector<Ranked> ranked;
    for (const auto& [account, value] : with) ranked.push_back({account, value->value});
    return ranked;
}

// A statistic that was never reset has no entry and counts as version 0.
std::uint32_t EmbeddedBackend::VersionOf(const std::string& name) const {
    auto at = _versions.find(name);
    return at == _versions.end() ? 0 : at->second;
}

json EmbeddedBackend::EntryJson(const Account& account, std::int32_t value, std::int32_t position) const {
    return {{"PlayFabId", account.playFabId},
            {"DisplayName", account.displayName},
            {"StatValue", value},
            {"Position", position}};
}

// Gives one page of the full ranking, marked cheaters included. Without MaxResultsCount the page
// has up to 10 entries.
JsonBackendClient::Outcome EmbeddedBackend::Leaderboard(const json& body) {
    Outcome outcome;
    std::string name, why;
    std::int32_t start = 0, count = 10;
    if (!TryReadOptional(body, "StatisticName", name, why) ||
        !TryReadOptional(body, "StartPosition", start, why) ||
        !TryReadOptional(body, "MaxResultsCount", count, why) || name.empty() || start < 0) {
        outcome.error = MakeError(1000, "InvalidParams", why.empty() ? "bad leaderboard request" : why, 400);
        return outcome;
    }
    count = std::clamp(count, 0, kMaxResults);
    std::vector<Ranked> ranked = Ranking(name, false);
    json entries = json::array();
    // Counted in 64 bits so that start + count cannot overflow for a start near the 32-bit limit.
    // Start 5 and count 3 with 7 ranked players give positions 5 and 6; a start past the end gives
    // an empty list.
    for (std::int64_t i = start;
         i < static_cast<std::int64_t>(ranked.size()) && i < std::int64_t{start} + count; ++i)
        entries.push_back(EntryJson(*ranked[i].account, ranked[i].value, static_cast<std::int32_t>(i)));
    return Ok({{"Leaderboard", std::move(entries)}, {"Version", VersionOf(name)}});
}

// Gives a window of the full ranking with the player as near its middle as the ends allow.
JsonBackendClient::Outcome EmbeddedBackend::GetAroundPlayer(const Account& account, const json& body) {
    Outcome outcome;
    std::string name, why;
    std::int32_t count = 10;
    if (!TryReadOptional(body, "StatisticName", name, why) ||
        !TryReadOptional(body, "MaxResultsCount", count, why) || name.empty()) {
        outcome.error =
            MakeError(1000, "InvalidParams", why.empty() ? "StatisticName is required" : why, 400);
        return outcome;
    }
    // At least 1, so the player's own entry always has room.
    count = std::clamp(count, 1, kMaxResults);
    std::vector<Ranked> ranked = Ranking(name, false);
    // Comparing addresses works because Ranking points at the same _accounts elements that the
    // account reference comes from.
    auto mine =
        std::find_if(ranked.begin(), ranked.end(), [&](const Ranked& r) { return r.account == &account; });
    json entries = json::array();
    // The rest of the window is filled from the top, so position 0 can appear twice: once for this
    // player and once for the leader.
    if (mine == ranked.end()) {
        // A player without the statistic stands at 0, as the hosted backend puts them.
        entries.push_back(EntryJson(account, 0, 0));
        for (size_t i = 0; i < ranked.size() && entries.size() < static_cast<size_t>(count); ++i)
            entries.push_back(EntryJson(*ranked[i].account, ranked[i].value, static_cast<std::int32_t>(i)));
    } else {
        auto at = static_cast<std::int64_t>(mine - ranked.begin());
        // Places (count - 1) / 2 entries above the player, then moves the window up if it runs
        // past the end. Position 9 of 10 players with count 5: first is 7, last is cut to 10,
        // first goes back to 5, giving positions 5 to 9. An even count shows one more below than
        // above.
        std::int64_t first = std::max<std::int64_t>(0, at - (count - 1) / 2);
        std::int64_t last = std::min<std::int64_t>(static_cast<std::int64_t>(ranked.size()), first + count);
        first = std::max<std::int64_t>(0, last - count);
        for (std::int64_t i = first; i < last; ++i)
            entries.push_back(EntryJson(*ranked[i].account, ranked[i].value, static_cast<std::int32_t>(i)));
    }
    return Ok({{"Leaderboard", std::move(entries)}, {"Version", VersionOf(name)}});
}

// Stands in for the server functions, with two levels of failure. A missing function name or an
// unknown function fails the request itself; a refusal by a function is a successful reply whose
// FunctionResult holds a non-zero ErrorCode, so callers have to look at both.
JsonBackendClient::Outcome EmbeddedBackend::RunFunction(Account& account, const json& body) {
    Outcome outcome;
    std::string function, why;
    if (!TryReadOptional(body, "FunctionName", function, why) || function.empty()) {
        outcome.error = MakeError(1000, "InvalidParams", "FunctionName is required", 400);
        return outcome;
    }
    json argument = body.value("FunctionParameter", json::object());
    // An argument that is no object is treated as an empty one and ends in the refusal for the
    // missing StatisticName.
    if (!argument.is_object()) argument = json::object();
    auto reply = [&](json result) {
        return Ok({{"FunctionName", function}, {"FunctionResult", std::move(result)}});
    };
    // The outcome is still ok; only the ErrorCode inside tells of the refusal.
    auto refuse = [&](const std::string& text) { return reply({{"ErrorCode", 1}, {"Error", text}}); };

    std::string name;
    if (!TryReadOptional(argument, "StatisticName", name, why) || name.empty())
        return refuse("StatisticName is required");

    // Replaces the value where UpdateStatistics would add to it. With 300 stored, 250 and 300
    // change nothing and 301 is kept; all three are answered with ErrorCode 0.
    if (function == "UploadScoreWithAntiCheat") {
        std::int32_t value = 0;
        // TryReadOptional answers true for a missing key, so contains is what turns a missing
        // Value into a refusal instead of a score of 0.
        if (!argument.contains("Value") || !TryReadOptional(argument, "Value", value, why))
            return refuse("Value must be a 32-bit integer");
        if (value < 0) return refuse("the score was refused");
        std::uint32_t version = VersionOf(name);
        Value& stored = account.statistics[name];
        // A stage keeps its best score.
        if (stored.version != version || stored.order == 0 || value > stored.value) {
            // The order number moves only with a new best, so repeating a score does not cost the
            // player their place among equals.
            stored = {value, version, ++_order};
            Store();
        }
        return reply({{"ErrorCode", 0}});
    }

    // The two remaining functions share this part: the player's place in the full ranking,
    // cheaters included, and how many marked accounts stand above it.
    std::vector<Ranked> all = Ranking(name, false);
    auto mine = std::find_if(all.begin(), all.end(), [&](const Ranked& r) { return r.account == &account; });
    bool hasStatistics = mine != all.end();
    auto position = static_cast<std::int32_t>(hasStatistics ? mine - all.begin() : 0);
    std::int32_t cheatersAbove = 0;
    for (auto it = all.begin(); it != (hasStatistics ? mine : all.begin()); ++it)
        if (it->account->cheater) ++cheatersAbove;
    // Offset is the number of cheaters above the player, or -1 for none. At position 4 with two
    // cheaters above, Offset is 2 and the place among honest players is 4 - 2 = 2. Without the
    // statistic the loop has nothing to walk, so Offset is -1.
    std::int32_t offset = cheatersAbove == 0 ? -1 : cheatersAbove;
    json myEntry = EntryJson(account, hasStatistics ? mine->value : 0, position);

    if (function == "GetNotificationEntryWithAntiCheat") {
        return reply({{"ErrorCode", 0},
                      {"MyEntry", std::move(myEntry)},
                      {"HasStatistics", hasStatistics},
                      {"Version", VersionOf(name)},
                      {"Offset", offset}});
    }
    if (function == "GetLeaderboardWithAntiCheat") {
        std::int32_t start = 0, count = kMaxResults;
        bool requestMyEntry = false;
        if (!TryReadOptional(argument, "StartPosition", start, why) ||
            !TryReadOptional(argument, "MaxResultsCount", count, why) ||
            !TryReadOptional(argument, "RequestMyEntry", requestMyEntry, why) || start < 0)
            return refuse("bad arguments: " + why);
        count = std::clamp(count, 0, kMaxResults);
        // These rows are numbered without the cheaters, while MyEntry keeps its position in the
        // full ranking; Offset is the difference between the two numberings, with -1 standing for
        // none.
        std::vector<Ranked> honest = Ranking(name, true);
        json entries = json::array();
        for (std::int64_t i = start;
             i < static_cast<std::int64_t>(honest.size()) && i < std::int64_t{start} + count; ++i)
            entries.push_back(EntryJson(*honest[i].account, honest[i].value, static_cast<std::int32_t>(i)));
        json result = {{"ErrorCode", 0}, {"Leaderboard", std::move(entries)}, {"Offset", offset}};
        if (requestMyEntry) result["MyEntry"] = std::move(myEntry);
        return reply(std::move(result));
    }
    // Reached by an unknown function name only when the argument names a statistic; otherwise the
    // refusal above comes first.
    outcome.error = MakeError(1136, "CloudScriptNotFound", "no server function of that name", 400);
    return outcome;
}

// Raises the version and deletes nothing: stored values with the older number are skipped from
// then on and overwritten at the player's next score. Load has to come first, or Store would
// replace the file with a state that was never read from it.
void EmbeddedBackend::ResetStatistic(const std::string& name) {
    Load();
    ++_versions[name];
    Store();
}

// Sets or clears the mark and keeps the scores. Marked players vanish from
// GetLeaderboardWithAntiCheat but stay in the plain leaderboards. An unknown id changes no
// account.
void EmbeddedBackend::MarkCheater(const std::string& playFabId, bool cheater) {
    Load();
    for (Account& account : _accounts)
        if (account.playFabId == playFabId) account.cheater = cheater;
    Store();
}

// Makes 16 upper-case hex characters and tries again, up to 8 times, if an account already has
// them. An empty result means no id could be made, and Login then creates nothing.
std::string EmbeddedBackend::NewPlayFabId() {
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string id = RandomHex(8);
        for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (id.empty()) return {};
        bool taken = std::any_of(_accounts.begin(), _accounts.end(),
                                 [&](const Account& a) { return a.playFabId == id; });
        if (!taken) return id;
    }
    return {};
}

// Reads the file once per object; the flag is set first, so a failed read is not tried again. One
// bad account or number rejects the whole file.
void EmbeddedBackend::Load() {
    if (_loaded) return;
    _loaded = true;
    std::string text;
    std::string error;
    if (!engine::Files::TryReadText(_file, text, &error)) return;  // none yet
    try {
        json root = json::parse(text);
        if (root.value("version", 0) != kFileVersion) throw std::runtime_error("unknown version");
        std::vector<Account> accounts;
        for (const json& item : root.at("accounts")) {
            Account account;
            account.customId = item.at("customId").get<std::string>();
            account.playFabId = item.at("playFabId").get<std::string>();
            account.displayName = item.value("displayName", std::string());
            account.cheater = item.value("cheater", false);
            // Rename cuts the suffix from the end of the id and depends on this minimum length.
            if (account.customId.empty() || account.playFabId.size() < kSuffixLength)
                throw std::runtime_error("an account without ids");
            // Held in a named variable because items() only refers to its object; called on the
            // temporary that value() returns, it would leave the loop reading a destroyed one.
            const json statistics = item.value("statistics", json::object());
            for (const auto& [name, value] : statistics.items()) {
                Value stored;
                if (!TryReadInt32(value.at("value"), stored.value) ||
                    !TryReadUInt32(value.at("version"), stored.version))
                    throw std::runtime_error("a statistic is no 32-bit number");
                stored.order = value.at("order").get<std::uint64_t>();
                account.statistics[name] = stored;
            }
            accounts.push_back(std::move(account));
        }
        std::map<std::string, std::uint32_t> versions;
        const json versionList = root.value("versions", json::object());
        for (const auto& [name, version] : versionList.items()) versions[name] = version.get<std::uint32_t>();
        _accounts = std::move(accounts);
        _versions = std::move(versions);
        _order = root.value("order", std::uint64_t{0});
        // Raises the counter to the highest order in use, so the next one is above all others: a
        // file with order 4 and a statistic at 9 continues with 10.
        for (const Account& account : _accounts)
            for (const auto& entry : account.statistics) _order = std::max(_order, entry.second.order);
    } catch (const std::exception& e) {
        // Kept for a look; the game starts a fresh backend.
        std::filesystem::path aside = _file;
        // Appended to the full name, so "a.json" becomes "a.json.damaged" and keeps its own
        // extension.
        aside += ".damaged";
        std::error_code code;
        // The form with an error code does not throw when the rename fails, so the handler still
        // runs to its end.
        std::filesystem::rename(_file, aside, code);
        log.Warning("the embedded backend's file {} cannot be read ({}); set aside as {}, starting afresh",
                    _file.string(), e.what(), aside.filename().string());
        // Needed because the new lists are already in place when reading "order" throws.
        _accounts.clear();
        _versions.clear();
        _order = 0;
    }
}

// Writes the complete state each time, under the key names that Load reads; the two have to change
// together.
void EmbeddedBackend::Store() {
    json accounts = json::array();
    for (const Account& account : _accounts) {
        json statistics = json::object();
        for (const auto& [name, value] : account.statistics)
            statistics[name] = {{"value", value.value}, {"version", value.version}, {"order", value.order}};
        accounts.push_back({{"customId", account.customId},
                            {"playFabId", account.playFabId},
                            {"displayName", account.displayName},
                            {"cheater", account.cheater},
                            {"statistics", std::move(statistics)}});
    }
    json root = {{"version", kFileVersion},
                 {"order", _order},
                 {"accounts", std::move(accounts)},
                 {"versions", _versions}};
    // The file holds the custom ids, and a custom id is all that Login asks for, hence the
    // owner-only mode.
    engine::Files::TryWriteReplacing(_file, root.dump(1), engine::FileMode::OwnerOnly);
}

}  // namespace morvella::backend
