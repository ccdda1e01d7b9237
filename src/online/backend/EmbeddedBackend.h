#pragma once
// The backend that answers on this machine when no hosted title is set: accounts by custom
// id, display names (stored with a 6-character suffix, as the leaderboard lists expect),
// versioned statistics and their leaderboards, and the game's three server functions. It
// keeps everything in one owner-only file of the data folder, replaced whole on each change;
// a file that cannot be read is set aside and a fresh one begun.
//
// Its server functions' anti-cheat: a player marked as a cheater is left out of the
// leaderboards they return, and "Offset" counts the marked players above the asking player
// (-1 when there are none), so "Position" - "Offset" is the place among honest players. An
// uploaded score below 0 is refused (ErrorCode 1).
//
// Replies come from a later Poll: the next one by default, or after the injected latency; a
// test may inject failures.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "online/backend/JsonBackendClient.h"

namespace morvella::backend {

class EmbeddedBackend final : public JsonBackendClient {
public:
    static constexpr const char* kFileName = "backend.json";
    static constexpr int kSuffixLength = 6;

    explicit EmbeddedBackend(std::filesystem::path file);

    bool IsLocal() const override { return true; }
    void Poll() override;

    /// Polls a reply waits before it is handed over (at least 1).
    void set_latencyPolls(int polls) { _latencyPolls = polls < 1 ? 1 : polls; }
    /// Asked for every request as it is answered: an error fails it with that error.
    using FailureInjector =
        std::function<std::optional<BackendError>(const std::string& operation, const nlohmann::json& body)>;
    void set_failureInjector(FailureInjector injector) { _inject = std::move(injector); }
    size_t pendingCount() const { return _pending.size(); }
    const std::filesystem::path& file() const { return _file; }

    /// Developer hooks: a new version of a statistic (every value starts again), a player's
    /// cheater mark.
    void ResetStatistic(const std::string& name);
    void MarkCheater(const std::string& playFabId, bool cheater = true);

protected:
    void Send(const std::string& operation, const nlohmann::ordered_json& body,
              const std::string& sessionTicket, Done done) override;

private:
    struct Value {
        std::int32_t value = 0;
        std::uint32_t version = 0;
        std::uint64_t order = 0;  // when it was last raised: earlier wins a tie
    };
    struct Account {
        std::string customId;
        std::string playFabId;
        std::string displayName;
        bool cheater = false;
        std::map<std::string, Value> statistics;
    };
    struct Pending {
        std::string operation;
        nlohmann::json body;
        std::string sessionTicket;
        Done done;
        int pollsLeft = 1;
    };
    struct Ranked {
        const Account* account;
        std::int32_t value;
    };

    void Answer(Pending& pending);
    Outcome Handle(const std::string& operation, const nlohmann::json& body, const std::string& ticket);
    Outcome Login(const nlohmann::json& body);
    Outcome Rename(Account& account, const nlohmann::json& body);
    Outcome UpdateStatistics(Account& account, const nlohmann::json& body);
    Outcome GetStatistics(const Account& account, const nlohmann::json& body);
    Outcome Leaderboard(const nlohmann::json& body);
    Outcome GetAroundPlayer(const Account& account, const nlohmann::json& body);
    Outcome RunFunction(Account& account, const nlohmann::json& body);

    /// Players with a current value, best first; `honestOnly` leaves the cheaters out.
    std::vector<Ranked> Ranking(const std::string& name, bool honestOnly) const;
    std::uint32_t VersionOf(const std::string& name) const;
    nlohmann::json EntryJson(const Account& account, std::int32_t value, std::int32_t position) const;

    void Load();
    void Store();
    std::string NewPlayFabId();

    std::filesystem::path _file;
    bool _loaded = false;
    std::vector<Account> _accounts;
    std::map<std::string, std::uint32_t> _versions;
    std::uint64_t _order = 0;
    std::map<std::string, std::string> _sessions;  // ticket -> player id, memory only
    std::vector<Pending> _pending;
    int _latencyPolls = 1;
    FailureInjector _inject;
};

}  // namespace morvella::backend
