#pragma once
// Asks the publisher's config server for its time ("/info", answer {"ts_int": <unix seconds>}). The request
// runs as a frame routine with a 3 s time-out, so the frame never waits on it; every failure (no connection,
// time-out, another status than 200, an unreadable body) gives -1. Static; main thread only.

#include "engine/core/Routine.h"

#include <cstdint>
#include <string>

class BrisvaneServerManager
{
public:
    static constexpr double TimeoutSeconds = 3.0;

    // Sets `serverTime` to the server's Unix time in seconds, or -1, when the routine ends.
    static Engine::Routine GetServerTime(int32_t& serverTime);
    // The "ts_int" member of an answer body; -1 (and an error line) when it cannot be read.
    static int32_t ParseServerTime(const std::string& body);
};
