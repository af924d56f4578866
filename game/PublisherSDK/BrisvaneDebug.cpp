/*
 * Turns logged exceptions into "engine_exception" events. Once subscribed, LogCallback builds a
 * report, caps its length, compares it with the remembered ones and sends it. The exception list
 * and the time of the last event work together: a report already in the list is held back while
 * that event is recent, a new one goes out at once.
 */
#include "PublisherSDK/BrisvaneDebug.h"

#include "PublisherSDK/Brisvane.h"
#include "PublisherSDK/BrisvaneManager.h"
#include "PublisherSDK/BrisvanePlatformManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/string/Utf16.h"
#include "engine/runtime/Runtime.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace
{
// Byte length of a UTF-8 character, judged by its first byte. A stray continuation byte or invalid
// lead counts as 1, so a scan over damaged text still moves forward.
size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    if ((lead >> 3) == 0x1E)
        return 4;
    return 1;
}

// The longest prefix of `text` of at most `units` UTF-16 units; never splits a character.
std::string LeadingUnits(const std::string& text, size_t units)
{
    size_t counted = 0;
    size_t at = 0;
    while (at < text.size())
    {
        // The min keeps a sequence that is cut off at the end of the text from running past it.
        size_t length = std::min(SequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        // Four-byte characters take a surrogate pair in UTF-16. With units = 2, "a" followed by
        // such a character stops at 1 + 2 > 2 and returns just "a".
        size_t width = length == 4 ? 2 : 1;
        if (counted + width > units)
            break;
        counted += width;
        at += length;
    }
    return text.substr(0, at);
}
} // namespace

std::string BrisvaneDebug::BrisvaneEngineException::ToJson() const
{
    nlohmann::ordered_json json;
    json["scene"] = scene;
    json["exception"] = exception;
    json["stackTrace"] = stackTrace;
    json["build"] = build;
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool BrisvaneDebug::BrisvaneEngineException::SameReport(const BrisvaneEngineException& other) const
{
    // The build is left out, so a report whose build could not be read still matches an earlier
    // one that had it.
    return scene == other.scene && exception == other.exception && stackTrace == other.stackTrace;
}

// Shortens the stack trace first and the condition only when no room is left for any stack; the
// scene is never cut. With a limit of 100 and a scene of 10, a condition of 60 leaves 30 units of
// stack, while a condition of 95 is cut to 90 and the stack is dropped.
void BrisvaneDebug::CapReport(const std::string& scene, std::string& condition, std::string& stackTrace)
{
    // Signed lengths let the remaining room go negative for an overlong scene instead of wrapping
    // to a huge number.
    const auto sceneLength = static_cast<int64_t>(Engine::Utf16::Length(scene));
    const auto conditionLength = static_cast<int64_t>(Engine::Utf16::Length(condition));
    const auto stackLength = static_cast<int64_t>(Engine::Utf16::Length(stackTrace));
    if (sceneLength + conditionLength + stackLength <= MaxReportLength)
        return;
    const int64_t room = MaxReportLength - sceneLength;
    if (room - conditionLength >= 1)
    {
        stackTrace = LeadingUnits(stackTrace, static_cast<size_t>(room - conditionLength));
        return;
    }
    condition = room > 0 ? LeadingUnits(condition, static_cast<size_t>(room)) : std::string();
    stackTrace.clear();
}

float BrisvaneDebug::UnscaledNow()
{
    // A clock set here takes precedence over the runtime's time; with neither, time stands at 0.
    if (unscaledClock != nullptr)
        return static_cast<float>(unscaledClock->Now());
    if (BrisvaneManager::runtime != nullptr)
        return BrisvaneManager::runtime->GetTime().UnscaledTime();
    return 0.0f;
}

void BrisvaneDebug::LogCallback(const std::string& condition, const std::string& stackTrace, Engine::LogType type)
{
    if (type != Engine::LogType::Exception)
        return;

    BrisvaneEngineException report;
    if (BrisvaneManager::runtime != nullptr)
        if (const Engine::Scene* active = BrisvaneManager::runtime->Scenes().ActiveScene())
            report.scene = active->GetName();
    try
    {
        report.build = BrisvanePlatformManager::GetBuildVersionCode();
    }
    catch (const std::exception&)
    {
        // A plugin that cannot tell its build still lets the report through.
    }
    report.exception = condition;
    report.stackTrace = stackTrace;
    // Capping comes before the comparison because the list holds capped reports; an uncapped one
    // would not match its own earlier copy.
    CapReport(report.scene, report.exception, report.stackTrace);

    auto found = std::find_if(_exceptionList.begin(), _exceptionList.end(),
                              [&](const BrisvaneEngineException& seen) { return seen.SameReport(report); });
    const bool repeat = found != _exceptionList.end();
    if (!repeat)
    {
        // A storm of different failures must not grow the list without end.
        if (_exceptionList.size() >= MaxExceptionList)
            _exceptionList.erase(_exceptionList.begin());
        _exceptionList.push_back(report);
    }

    // Held-back repeats return before the timestamp is renewed, so a steady stream cannot extend
    // the silence. With a window of 10 s and the last event at 100 s, a repeat at 110 s is dropped
    // and one at 111 s is sent.
    if (repeat && UnscaledNow() - _lastEventTimestamp <= RepeatWindowSeconds)
        return;

    try
    {
        Brisvane::SendEvent("engine_exception", report.ToJson());
    }
    catch (const std::exception& error)
    {
        // Logged as information, not as an exception, so the message does not start another report
        // through this callback.
        Engine::Log::Info("{}", error.what());
    }

    // Has to run before the timestamp is renewed; afterwards the gap would be about 0 and the list
    // would not be emptied here.
    if (UnscaledNow() - _lastEventTimestamp > RepeatWindowSeconds)
        _exceptionList.clear();
    _lastEventTimestamp = UnscaledNow();
}

void BrisvaneDebug::Subscribe()
{
    // A second subscription would send each exception through the callback twice.
    if (_connection)
        return;
    _connection = Engine::LogMessages::Subscribe(&BrisvaneDebug::LogCallback);
}

void BrisvaneDebug::Unsubscribe()
{
    if (!_connection)
        return;
    Engine::LogMessages::Unsubscribe(_connection);
    // Emptying the handle is what lets a later Subscribe register again.
    _connection = {};
}

void BrisvaneDebug::Reset()
{
    // Reporting stays off after a reset until Subscribe is called again.
    Unsubscribe();
    _lastEventTimestamp = 0.0f;
    _exceptionList.clear();
    unscaledClock = nullptr;
}
