#pragma once
// The analytics sink: custom events with key-value parameters. With a collector address set,
// each event is POSTed there as JSON; otherwise it is appended as one JSON line to a file in
// the data folder. Sending never blocks the frame and never throws; failures are logged.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class WebService;

class Analytics {
public:
    /// The file in the data folder that events go to without a collector.
    static constexpr std::string_view kLogFileName = "analytics.jsonl";

    /// The process-wide sink, sending through WebService::Main().
    static Analytics& Main();

    explicit Analytics(WebService& web) : _web(web) {}

    /// Empty (the default) keeps events in the local file.
    void set_collectorAddress(std::string address) { _collectorAddress = std::move(address); }
    const std::string& collectorAddress() const { return _collectorAddress; }
    /// The local file; empty (the default) means kLogFileName in the data folder.
    void set_logPath(std::filesystem::path path) { _logPath = std::move(path); }
    std::filesystem::path logPath() const;

    /// Sends one event. `parameters` is a JSON object, kept in the order given; each event goes
    /// out as {"event": name, "time": UTC "YYYY-MM-DDTHH:MM:SSZ", "parameters": {...}}.
    void SendEvent(std::string_view name, const nlohmann::ordered_json& parameters = {}) noexcept;

    /// Seconds a POST to the collector may take.
    static constexpr float kTimeoutSeconds = 5.0f;

private:
    WebService& _web;
    std::string _collectorAddress;
    std::filesystem::path _logPath;
};

}  // namespace engine
