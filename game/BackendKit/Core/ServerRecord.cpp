/*
 * Turns the text of a server record into three configurations and a switch. Absent sections and
 * fields keep their defaults, while unreadable text or a value of the wrong type ends in a
 * FormatException that begins with the source.
 */
#include "BackendKit/Core/ServerRecord.h"

#include "engine/core/error/FormatException.h"

#include <nlohmann/json.hpp>

namespace Zandori::Omnira::Core
{

namespace
{
ServerConfigRecord ReadConfig(const nlohmann::json& json, const char* name, std::string_view source)
{
    ServerConfigRecord config;
    auto it = json.find(name);
    // An absent section is no error: its config stays empty, with port 0.
    if (it == json.end())
        return config;
    if (!it->is_object())
        throw Engine::FormatException(std::string(source) + ": \"" + name + "\" is not an object");
    config.Protocol = it->value("Protocol", "");
    config.Host = it->value("Host", "");
    config.Port = it->value("Port", 0);
    config.Key = it->value("Key", "");
    return config;
}
} // namespace

ServerRecord ServerRecord::Parse(std::string_view text, std::string_view source)
{
    // With exceptions turned off, bad syntax gives a discarded value, which is no object, so the
    // check below catches it too.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object())
        throw Engine::FormatException(std::string(source) + ": a server record is a JSON object");
    // value() throws when a present key holds the wrong type, such as "Port": "80".
    try
    {
        ServerRecord record;
        record.Local = ReadConfig(json, "Local", source);
        record.Development = ReadConfig(json, "Development", source);
        record.Production = ReadConfig(json, "Production", source);
        record.UseLocal = json.value("UseLocal", false);
        return record;
    }
    catch (const nlohmann::json::exception& error)
    {
        throw Engine::FormatException(std::string(source) + ": " + error.what());
    }
}

} // namespace Zandori::Omnira::Core
