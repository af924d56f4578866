/*
 * Sends a text to the speech service and accepts the answer only after a chain of checks. Speak
 * validates the address, builds the request, awaits the response, and then tests transport, status
 * and content in that order. Each failure returns at once with Ok still false and an error text,
 * so Audio is filled only on success.
 */
#include "platform/tts/TextToSpeechClient.h"

#include "engine/web/HttpClient.h"
#include "engine/web/UrlEscape.h"

#include <nlohmann/json.hpp>

namespace Platform
{

// The HTTP client is held by reference and must outlive this object; the settings are the object's
// own.
TextToSpeechClient::TextToSpeechClient(Engine::HttpClient& http, TextToSpeechSettings settings, double timeoutSeconds)
    : _http(http), _settings(std::move(settings)), _timeoutSeconds(timeoutSeconds)
{
}

// Does not check the base address itself: an address that HttpsAuthority refuses would leave the
// host empty, which is why Speak tests it first.
Engine::HttpRequest TextToSpeechClient::BuildRequest(const std::string& voiceId, const std::string& text) const
{
    nlohmann::ordered_json body;
    body["text"] = text;
    body["model_id"] = "eleven_turbo_v2_5";
    body["voice_settings"] = {
        {"stability", 0.5}, {"similarity_boost", 0.8}, {"style", 0.0}, {"use_speaker_boost", false}};
    Engine::HttpRequest request;
    request.Method = Engine::HttpMethod::Post;
    request.Url = "https://" + TextToSpeechSettings::HttpsAuthority(_settings.BaseUrl) + "/v1/text-to-speech/" +
                  Engine::UrlEscape::Component(voiceId) + "/stream";
    request.Headers = {
        {"xi-api-key", _settings.ApiKey}, {"Content-Type", "application/json"}, {"Accept", "application/json"}};
    // The text must be valid UTF-8, because nlohmann's dump throws on other bytes by default.
    request.Body = body.dump();
    request.TimeoutSeconds = _timeoutSeconds;
    request.FollowRedirects = false;
    return request;
}

// The strings are taken by value, so the coroutine owns them for as long as it runs. This object
// must stay alive too, as the body reads its settings and client.
Engine::Task<TextToSpeechAnswer> TextToSpeechClient::Speak(std::string voiceId, std::string text)
{
    TextToSpeechAnswer answer;
    if (TextToSpeechSettings::HttpsAuthority(_settings.BaseUrl).empty())
    {
        answer.Error = "the speech service address is not an https host";
        co_return answer;
    }
    Engine::HttpRequest request = BuildRequest(voiceId, text);
    Engine::Task<Engine::HttpResponse> sending = _http.Send(std::move(request));
    Engine::HttpResponse response = co_await sending;
    if (response.Error != Engine::HttpError::None)
    {
        answer.Error = "Voice request error: " + response.ErrorText;
        co_return answer;
    }
    if (!response.Succeeded())
    {
        // Only the status code is reported; the response body is left out of the error.
        answer.Error = "Voice request error: HTTP " + std::to_string(response.StatusCode);
        co_return answer;
    }
    // Tested apart from the WAVE check below, so an empty answer gets its own message. There the
    // size test must come first, since comparing at offset 8 throws on a shorter string. The 44
    // bytes are a plain PCM header: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the
    // data chunk's head.
    if (response.Body.empty())
    {
        answer.Error = "Downloaded audio data is empty.";
        co_return answer;
    }
    // Garbage is refused here, before anything is written.
    if (response.Body.size() < 44 || response.Body.compare(0, 4, "RIFF") != 0 ||
        response.Body.compare(8, 4, "WAVE") != 0)
    {
        answer.Error = "Voice request error: the answer is not a WAVE file";
        co_return answer;
    }
    answer.Ok = true;
    answer.Audio = std::move(response.Body);
    co_return answer;
}

} // namespace Platform
