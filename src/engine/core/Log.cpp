#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>
#include <memory>

namespace engine {
namespace {

struct LogState {
    bool enabled = true;
    LogLevel minimum = LogLevel::Info;
    int nextSinkId = 1;
    std::map<int, Log::Sink> sinks;
    std::shared_ptr<spdlog::logger> console;
};

LogState& State() {
    static LogState state;
    if (!state.console) {
        state.console = spdlog::stderr_color_mt("morvella");
        state.console->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        state.console->set_level(spdlog::level::trace);
    }
    return state;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view module, std::string_view message) {
    LogState& state = State();
    // Copy so a sink may remove itself while it is called.
    if (!state.sinks.empty()) {
        auto sinks = state.sinks;
        for (auto& [id, sink] : sinks) sink(level, module, message);
    }
    // Off, the log still shows warnings and errors: they are how a player learns that a save
    // failed or a file is broken.
    if (level < state.minimum || (!state.enabled && level < LogLevel::Warning)) return;
    state.console->log(ToSpdlog(level), "[{}] {}", module, message);
}

void Log::SetEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Log::IsEnabled() {
    return State().enabled;
}
void Log::SetMinimumLevel(LogLevel level) {
    State().minimum = level;
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    int id = state.nextSinkId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}

}  // namespace engine
