#pragma once
// Speaks texts through the outside speech service: one POST per text to the configured https host,
// "/v1/text-to-speech/<voice id escaped>/stream", with the key in its header. Redirects are never
// followed, so nothing reaches another host; error texts never hold the key. The answer must be a WAVE
// file. Owned by its caller; main thread only (requests run on the runtime's HttpClient).

#include "platform/tts/ITextToSpeech.h"
#include "platform/tts/TextToSpeechSettings.h"

#include "engine/web/HttpRequest.h"

namespace Engine
{
class HttpClient;
}

namespace Platform
{

class TextToSpeechClient final : public ITextToSpeech
{
public:
    TextToSpeechClient(Engine::HttpClient& http, TextToSpeechSettings settings, double timeoutSeconds = 60.0);

    Engine::HttpRequest BuildRequest(const std::string& voiceId, const std::string& text) const;
    Engine::Task<TextToSpeechAnswer> Speak(std::string voiceId, std::string text) override;

private:
    Engine::HttpClient& _http;
    TextToSpeechSettings _settings;
    double _timeoutSeconds;
};

} // namespace Platform
