#pragma once
// Reports the exceptions the engine raises on its log-message event as "engine_exception" events: each
// report (scene, message, stack trace, build code) is cut to 9000 UTF-16 units, and a repeat of one already
// in the list is dropped while it comes within 5 s of the last sent report; a send after more than 5 s of
// quiet empties the list. The list keeps at most MaxExceptionList reports (the oldest goes). Static state;
// main thread only.

#include "engine/core/LogMessages.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Engine
{
class IClock;
}

class BrisvaneDebug
{
public:
    struct BrisvaneEngineException
    {
        std::string scene;
        std::string exception;
        std::string stackTrace;
        std::string build;

        // {"scene":..,"exception":..,"stackTrace":..,"build":..}, written by the JSON writer.
        std::string ToJson() const;
        // Equal by scene, exception and stack trace; the build is not compared.
        bool SameReport(const BrisvaneEngineException& other) const;
    };

    static constexpr int MaxReportLength = 9000;
    static constexpr float RepeatWindowSeconds = 5.0f;
    static constexpr size_t MaxExceptionList = 64;

    // The log-message listener; messages of any type but Exception are ignored.
    static void LogCallback(const std::string& condition, const std::string& stackTrace, Engine::LogType type);
    // Listens to the engine's log-message event (the SDK manager while enabled); a second call does nothing.
    static void Subscribe();
    static void Unsubscribe();

    // Unscaled seconds since start; the runtime's unscaled time when null (tests set their own).
    static inline const Engine::IClock* unscaledClock = nullptr;

    static const std::vector<BrisvaneEngineException>& ExceptionList() { return _exceptionList; }
    static float LastEventTimestamp() { return _lastEventTimestamp; }
    static void Reset();

    // The size cap on one report, in UTF-16 units (exposed for tests).
    static void CapReport(const std::string& scene, std::string& condition, std::string& stackTrace);

private:
    static float UnscaledNow();

    static inline float _lastEventTimestamp = 0.0f;
    static inline std::vector<BrisvaneEngineException> _exceptionList;
    static inline Engine::EventConnection _connection;
};
