/*
 * Registers one POST route per voice, whose handler looks at the current mode when a request
 * arrives, so a mode change also affects voices added earlier. Fail and Garbage answer before the
 * body is read, while Speak and Slow share the path that makes the clip.
 */
#include "support/LoopbackTtsServer.h"

#include "platform/tts/TextToSpeechStandIn.h"

#include <nlohmann/json.hpp>

namespace TestSupport
{

LoopbackTtsServer::LoopbackTtsServer() = default;

void LoopbackTtsServer::AddVoice(const std::string& escapedVoiceId)
{
    std::string path = "/v1/text-to-speech/" + escapedVoiceId + "/stream";
    Server.Route("POST", path,
                 [this, escapedVoiceId](const LoopbackRequest& request)
                 {
                     switch (_mode.load())
                     {
                     case Mode::Fail:
                         return LoopbackResponse::Text("overloaded", 500);
                     case Mode::Garbage:
                         return LoopbackResponse::Text("<html>not audio</html>");
                     default:
                         break;
                     }
                     // Parsing without exceptions turns malformed JSON into a value that is not an
                     // object, so such a body is spoken as empty text.
                     auto body = nlohmann::json::parse(request.Body, nullptr, false);
                     std::string text = body.is_object() ? body.value("text", std::string()) : std::string();
                     LoopbackResponse response;
                     response.Headers = {{"Content-Type", "audio/wav"}};
                     // The voice is passed in its escaped form, so a test comparing clips must
                     // synthesize with that same form.
                     response.Body = Platform::TextToSpeechStandIn::Synthesize(text, escapedVoiceId);
                     if (_mode.load() == Mode::Slow)
                         response.DelaySeconds = SlowSeconds;
                     return response;
                 });
}

} // namespace TestSupport
