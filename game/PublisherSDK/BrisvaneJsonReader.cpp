/*
 * Converts single JSON nodes for the remote configuration's records. The header's Field finds a
 * member and picks the Convert overload for its type; a false return makes it log the member and
 * leave the record's default. The overloads for flags and numbers first turn a text into the JSON
 * value it spells, then pass that through the engine's checked conversion, and assign the target
 * on success alone.
 */
#include "PublisherSDK/BrisvaneJsonReader.h"

#include "engine/core/Log.h"
#include "engine/serialization/JsonFieldReader.h"

#include <charconv>

namespace
{
using Fields = Engine::JsonFieldReader;

// Returns a view into `text`, not a copy, so it is valid only while the JSON node that owns the
// string lives. " True " gives begin 1 and end 4, hence the four characters "True"; a blank text
// gives an empty view.
std::string_view Trimmed(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return std::string_view(text).substr(begin, end - begin + 1);
}

// A number in a text: the JSON number it spells, or null.
nlohmann::json SpelledNumber(const nlohmann::json& node)
{
    std::string_view text = Trimmed(node.get_ref<const std::string&>());
    double number = 0.0;
    // The whole text must be used up: "1e3" gives 1000, while "12px" stops at the p and gives
    // null.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return nullptr;
    return number;
}
} // namespace

// Keeps a reference to the object, so the JSON document must outlive the reader.
BrisvaneJsonReader::BrisvaneJsonReader(const nlohmann::json& object, std::string path)
    : _object(object), _path(std::move(path))
{
}

const nlohmann::json* BrisvaneJsonReader::Find(std::string_view name) const
{
    return Fields(_object, {.AnyCaseKeys = true}).Find(name);
}

void BrisvaneJsonReader::ReportError(const std::string& memberPath, const char* expected)
{
    Engine::Log::Error("[BrisvaneRemoteConfig] Could not convert the member {} to {}; it keeps its default", memberPath,
                       expected);
}

// The remote configuration also writes numbers and flags as texts ("50", " True "): such a text is read as
// the JSON value it spells, then converted with the same checks.
bool BrisvaneJsonReader::Convert(const nlohmann::json& node, bool& value, const std::string&)
{
    nlohmann::json spelled;
    if (node.is_string())
    {
        std::string_view text = Trimmed(node.get_ref<const std::string&>());
        if (Fields::SameIgnoringCase(text, "true") || Fields::SameIgnoringCase(text, "false"))
            spelled = Fields::SameIgnoringCase(text, "true");
    }
    // A text that spells neither flag leaves `spelled` null, and that null is what gets converted.
    Engine::JsonFieldResult<bool> read = Fields::Convert<bool>(node.is_string() ? spelled : node);
    if (read.Ok())
        value = read.Value;
    return read.Ok();
}

bool BrisvaneJsonReader::Convert(const nlohmann::json& node, int32_t& value, const std::string&)
{
    nlohmann::json spelled;
    if (node.is_string())
    {
        std::string_view text = Trimmed(node.get_ref<const std::string&>());
        // std::from_chars takes no leading plus sign, so "+5" is read as "5".
        if (!text.empty() && text.front() == '+')
            text.remove_prefix(1);
        // Parsed as 64 bits so that a text such as "3000000000" still becomes a number, and its
        // range is judged by the same 32-bit conversion as a plain JSON number.
        int64_t number = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (!text.empty() && error == std::errc() && end == text.data() + text.size())
            spelled = number;
    }
    Engine::JsonFieldResult<int32_t> read = Fields::Convert<int32_t>(node.is_string() ? spelled : node);
    if (read.Ok())
        value = read.Value;
    return read.Ok();
}

bool BrisvaneJsonReader::Convert(const nlohmann::json& node, double& value, const std::string&)
{
    Engine::JsonFieldResult<double> read = Fields::Convert<double>(node.is_string() ? SpelledNumber(node) : node);
    if (read.Ok())
        value = read.Value;
    return read.Ok();
}

bool BrisvaneJsonReader::Convert(const nlohmann::json& node, float& value, const std::string&)
{
    Engine::JsonFieldResult<float> read = Fields::Convert<float>(node.is_string() ? SpelledNumber(node) : node);
    if (read.Ok())
        value = read.Value;
    return read.Ok();
}

bool BrisvaneJsonReader::Convert(const nlohmann::json& node, std::string& value, const std::string&)
{
    if (node.is_string())
    {
        value = node.get<std::string>();
        return true;
    }
    if (node.is_number() || node.is_boolean())
    {
        // Flags become "True" or "False" with a capital, numbers their JSON spelling (50 gives
        // "50").
        value = node.is_boolean() ? (node.get<bool>() ? "True" : "False") : node.dump();
        return true;
    }
    // Null empties a plain text; an optional one never gets here with null, since its own overload
    // resets it first. Arrays and objects are refused.
    if (node.is_null())
    {
        value.clear();
        return true;
    }
    return false;
}
