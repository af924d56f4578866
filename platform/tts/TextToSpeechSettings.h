#pragma once
// Where the speech service is and the account key for it. The key is read from the environment
// (BIRDTOWN_TTS_API_KEY) or else from a local config file ({"baseUrl": ..., "apiKey": ...}, by default
// $XDG_CONFIG_HOME/birdtown/tts.json), never from scene or asset data, and is never logged or shown.
// The base address must be https with a host and nothing after it. Plain value; any thread.

#include <optional>
#include <string>

namespace Platform
{

struct TextToSpeechSettings
{
    std::string BaseUrl; // "https://host[:port]"
    std::string ApiKey;

    // Nullopt with `error` set when no usable settings are found; the error never holds the key.
    static std::optional<TextToSpeechSettings> Load(const std::string& configPath, std::string& error);
    static std::string DefaultConfigPath();
    // The host (and port) of an https base address with nothing after it; empty when it is not one.
    static std::string HttpsAuthority(const std::string& baseUrl);
};

} // namespace Platform
