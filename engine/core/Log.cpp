/*
 * Sends each line either to the installed sink or, without one, to the console, under one
 * process-wide lock. LogCapture installs itself as the sink and puts the previous one back when
 * destroyed, so nested captures must end in reverse order.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>

namespace Engine
{

namespace
{
std::mutex gSinkMutex;
ILogSink* gSink = nullptr;
std::atomic<LogLevel> gConsoleLevel{LogLevel::Info};

const char* LevelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}
} // namespace

void Log::Write(LogLevel level, std::string_view message)
{
    // Held while the sink runs, so a sink must not log or switch sinks from its own Write:
    // std::mutex is not recursive.
    std::lock_guard lock(gSinkMutex);
    if (gSink != nullptr)
    {
        gSink->Write(level, message);
        return;
    }
    // Relies on the enum order: at Warning, Info (0 < 1) is dropped and Error (2) is printed.
    if (level < gConsoleLevel.load())
        return;
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    fmt::print(out, "{}: {}\n", LevelName(level), message);
    std::fflush(out);
}

ILogSink* Log::SetSink(ILogSink* sink)
{
    std::lock_guard lock(gSinkMutex);
    ILogSink* previous = gSink;
    gSink = sink;
    return previous;
}

void Log::SetConsoleLevel(LogLevel level)
{
    gConsoleLevel.store(level);
}

LogCapture::LogCapture()
{
    _previous = Log::SetSink(this);
}

LogCapture::~LogCapture()
{
    Log::SetSink(_previous);
}

void LogCapture::Write(LogLevel level, std::string_view message)
{
    std::lock_guard lock(_mutex);
    _entries.push_back({level, std::string(message)});
}

std::vector<LogCapture::Entry> LogCapture::Entries() const
{
    std::lock_guard lock(_mutex);
    return _entries;
}

bool LogCapture::Contains(std::string_view text) const
{
    // Takes no lock itself, since Count locks the same mutex.
    return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const
{
    std::lock_guard lock(_mutex);
    int count = 0;
    for (const Entry& entry : _entries)
        if (entry.Message.find(text) != std::string::npos)
            ++count;
    return count;
}

void LogCapture::Clear()
{
    std::lock_guard lock(_mutex);
    _entries.clear();
}

} // namespace Engine
