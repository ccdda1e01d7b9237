#pragma once
// Logging: plain English lines at four levels, one named logger per module,
// a global switch (the game turns output off at start; warnings and errors still reach the
// console), and capture for tests. spdlog does the writing.

#include <spdlog/fmt/fmt.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    /// Writes one line from `module` ("physics", "save", ...). While the log is off only
    /// warnings and errors reach the console; a capture sink (tests) always sees every line.
    static void Write(LogLevel level, std::string_view module, std::string_view message);

    /// The global switch for debug and info lines; `--verbose` keeps it on.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    /// Lowest level written to the console (default Info).
    static void SetMinimumLevel(LogLevel level);

    /// A sink that sees every line (even while the log is off). Returns an id for RemoveSink.
    using Sink = std::function<void(LogLevel, std::string_view module, std::string_view message)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

/// One module's logger: `static const Logger log{"physics"}; log.Warning("body {} has no shape", name);`
class Logger {
public:
    explicit constexpr Logger(std::string_view module) : _module(module) {}

    template <class... Args>
    void Debug(fmt::format_string<Args...> format, Args&&... args) const {
        Log::Write(LogLevel::Debug, _module, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    void Info(fmt::format_string<Args...> format, Args&&... args) const {
        Log::Write(LogLevel::Info, _module, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    void Warning(fmt::format_string<Args...> format, Args&&... args) const {
        Log::Write(LogLevel::Warning, _module, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    void Error(fmt::format_string<Args...> format, Args&&... args) const {
        Log::Write(LogLevel::Error, _module, fmt::format(format, std::forward<Args>(args)...));
    }
    std::string_view module() const { return _module; }

private:
    std::string_view _module;
};

}  // namespace engine
