/*
 * Gathers the speech settings from an optional file and then from the environment, and returns
 * them only when there is a key and an acceptable address. Later sources overwrite earlier ones,
 * and the checks run last, on the merged result. The client uses the same address check to build
 * its URL, so both agree on what counts as a host.
 */
#include "platform/tts/TextToSpeechSettings.h"

#include "engine/serialization/JsonText.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Platform
{

std::string TextToSpeechSettings::DefaultConfigPath()
{
    // A variable that is set but empty counts as unset. With neither variable the path is empty,
    // and Load then skips the file.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != '\0')
        return std::string(config) + "/birdtown/tts.json";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::string(home) + "/.config/birdtown/tts.json";
    return {};
}

std::string TextToSpeechSettings::HttpsAuthority(const std::string& baseUrl)
{
    static constexpr std::string_view scheme = "https://";
    // A prefix test, since rfind from position 0 can match only there. It is case-sensitive, so an
    // upper-case scheme is refused.
    if (baseUrl.rfind(scheme, 0) != 0)
        return {};
    std::string authority = baseUrl.substr(scheme.size());
    // Drops a single closing slash: after the scheme, host:8443/ gives host:8443, while host//
    // keeps one slash and is refused below.
    if (!authority.empty() && authority.back() == '/')
        authority.pop_back();
    // A path, query, fragment or user part would let the setting steer the request elsewhere.
    if (authority.empty() || authority.find_first_of("/?#@\\ ") != std::string::npos)
        return {};
    return authority;
}

std::optional<TextToSpeechSettings> TextToSpeechSettings::Load(const std::string& configPath, std::string& error)
{
    TextToSpeechSettings settings;
    // A file that is missing or cannot be opened is no error, as the environment may supply
    // everything. One that opens but does not hold an object fails the load, even if the
    // environment has both values.
    if (!configPath.empty())
        if (std::ifstream file(configPath); file)
        {
            std::stringstream text;
            text << file.rdbuf();
            nlohmann::json json;
            try
            {
                json = Engine::JsonText::Parse(text.str(), configPath);
            }
            catch (const std::exception&)
            {
                // The parser's message may quote the file, key included.
                json = nullptr;
            }
            if (!json.is_object())
            {
                error = "the speech settings file " + configPath + " is not a JSON object";
                return std::nullopt;
            }
            // A field of the wrong type is passed over as if it were absent.
            if (auto url = json.find("baseUrl"); url != json.end() && url->is_string())
                settings.BaseUrl = url->get<std::string>();
            if (auto key = json.find("apiKey"); key != json.end() && key->is_string())
                settings.ApiKey = key->get<std::string>();
        }
    // Read after the file so that the environment wins; each value is overridden on its own, so a
    // key from here can go with an address from the file.
    if (const char* key = std::getenv("BIRDTOWN_TTS_API_KEY"); key != nullptr && *key != '\0')
        settings.ApiKey = key;
    if (const char* url = std::getenv("BIRDTOWN_TTS_URL"); url != nullptr && *url != '\0')
        settings.BaseUrl = url;
    if (settings.ApiKey.empty())
    {
        error = "no speech service key: set BIRDTOWN_TTS_API_KEY or apiKey in " + configPath;
        return std::nullopt;
    }
    // There is no default address, so leaving it out of both sources ends here too.
    if (HttpsAuthority(settings.BaseUrl).empty())
    {
        error = "the speech service address must be https://host with nothing after it";
        return std::nullopt;
    }
    return settings;
}

} // namespace Platform
