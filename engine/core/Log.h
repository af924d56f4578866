#pragma once
// Logging for the whole game: one process-wide sink, formatted with fmt.
// Game code writes "[ClassName] message" lines; tests swap in a LogCapture to read them.
// Main thread in normal use; the sink switch itself is guarded so worker threads may log too.

#include <fmt/format.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

enum class LogLevel
{
    Info,
    Warning,
    Error,
};

class ILogSink
{
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

class Log
{
public:
    static void Write(LogLevel level, std::string_view message);

    template <typename... Args> static void Info(fmt::format_string<Args...> format, Args&&... args)
    {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args> static void Warning(fmt::format_string<Args...> format, Args&&... args)
    {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args> static void Error(fmt::format_string<Args...> format, Args&&... args)
    {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    // Replaces the sink; nullptr restores the console. Returns the previous sink.
    static ILogSink* SetSink(ILogSink* sink);
    // Lines below this level are dropped by the console sink (not by captures).
    static void SetConsoleLevel(LogLevel level);
};

// Collects every line written while it is alive, then restores the previous sink.
class LogCapture : public ILogSink
{
public:
    struct Entry
    {
        LogLevel Level;
        std::string Message;
    };

    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view message) override;

    std::vector<Entry> Entries() const;
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
    ILogSink* _previous = nullptr;
};

} // namespace Engine
