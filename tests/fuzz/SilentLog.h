#pragma once
// Drops every log line: loaders log each rejected input, which would bury the fuzzer's own output.
// Setting BIRDTOWN_FUZZ_LOG=1 keeps the console log (useful when replaying one crashing input).

#include "engine/core/Log.h"

#include <cstdlib>

namespace Fuzz
{

class SilentLog : public Engine::ILogSink
{
public:
    static void Install()
    {
        if (std::getenv("BIRDTOWN_FUZZ_LOG") != nullptr)
            return;
        // Never destroyed: the engine may still log while the process exits.
        static SilentLog* sink = new SilentLog;
        Engine::Log::SetSink(sink);
    }

    void Write(Engine::LogLevel, std::string_view) override {}
};

} // namespace Fuzz
