#pragma once
// The text-to-speech stand-in behind a real HTTPS server on 127.0.0.1, for tests of the speech client and
// the batch voice-line tool: answers POST /v1/text-to-speech/<voice>/stream with the stand-in's clip for the
// body's text, or, by mode, fails, answers slowly, or answers garbage. Requests are recorded by the
// underlying LoopbackHttpServer. Owned by the test.

#include "support/LoopbackHttpServer.h"

#include <atomic>
#include <string>

namespace TestSupport
{

class LoopbackTtsServer
{
public:
    enum class Mode
    {
        Speak,
        Fail,    // HTTP 500
        Slow,    // answers after SlowSeconds
        Garbage, // 200 with bytes that are no audio
    };

    LoopbackTtsServer();
    void SetMode(Mode mode) { _mode = mode; }
    // Routes one voice id's path (as the client escapes it) to the current mode.
    void AddVoice(const std::string& escapedVoiceId);
    std::string BaseUrl() const { return Server.BaseUrl(); }

    LoopbackHttpServer Server{LoopbackHttpServer::Scheme::Https};
    double SlowSeconds = 3.0;

private:
    std::atomic<Mode> _mode{Mode::Speak};
};

} // namespace TestSupport
