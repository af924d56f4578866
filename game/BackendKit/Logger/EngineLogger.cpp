/*
 * Puts a level prefix before each line and writes it to the engine's log. The Format methods
 * expand placeholders first, while the plain ones write the message as it stands, so braces in it
 * stay literal.
 */
#include "BackendKit/Logger/EngineLogger.h"

#include "BackendKit/Utility/CompositeFormat.h"
#include "engine/core/Log.h"

namespace Zandori::Omnira::Logger
{

using Engine::Log;
using Engine::LogLevel;

void EngineLogger::DebugFormat(const std::string& format, const Args& args)
{
    // The prefix contains no placeholder, so the caller's numbering still holds: "{0} of {1}" with
    // "2" and "5" gives "[Debug] 2 of 5".
    Log::Write(LogLevel::Info, Utility::CompositeFormat::Format("[Debug] " + format, args));
}

void EngineLogger::Error(const std::string& message, const Engine::Object*)
{
    Log::Write(LogLevel::Error, "[Error] " + message);
}

void EngineLogger::ErrorFormat(const std::string& format, const Args& args)
{
    Log::Write(LogLevel::Error, Utility::CompositeFormat::Format("[Error] " + format, args));
}

void EngineLogger::Info(const std::string& message, const Engine::Object*)
{
    Log::Write(LogLevel::Info, "[Info] " + message);
}

void EngineLogger::InfoFormat(const std::string& format, const Args& args)
{
    Log::Write(LogLevel::Info, Utility::CompositeFormat::Format("[Info] " + format, args));
}

void EngineLogger::WarnFormat(const std::string& format, const Args& args)
{
    Log::Write(LogLevel::Info, Utility::CompositeFormat::Format("[Warning] " + format, args));
}

void EngineLogger::Warning(const std::string& message, const Engine::Object*)
{
    // Written at Info level, so only the prefix tells a warning from an ordinary line.
    Log::Write(LogLevel::Info, "[Warning] " + message);
}

} // namespace Zandori::Omnira::Logger
