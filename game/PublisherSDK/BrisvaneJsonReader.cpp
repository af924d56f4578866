#include "PublisherSDK/BrisvaneJsonReader.h"

#include "engine/core/Log.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace
{
bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view Trimmed(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return std::string_view(text).substr(begin, end - begin + 1);
}
} // namespace

BrisvaneJsonReader::BrisvaneJsonReader(const nlohmann::json& object, std::string path)
    : _object(object), _path(std::move(path))
{
}

const nlohmann::json* BrisvaneJsonReader::Find(std::string_view name) const
{
    if (!_object.is_object())
        return nullptr;
    auto exact = _object.find(std::string(name));
    if (exact != _object.end())
        return &*exact;
    for (auto it = _object.begin(); it != _object.end(); ++it)
        if (SameIgnoringCase(it.key(), name))
            return &*it;
    return nullptr;
}

void BrisvaneJsonReader::ReportError(const std::string& memberPath, const char* expected)
{
    Engine::Log::Error("[BrisvaneRemoteConfig] Could not convert the member {} to {}; it keeps its default", memberPath,
                       expected);
}

bool BrisvaneJsonReader::Convert(const nlohmann::json& node, bool& value, const std::string&)
{
    if (node.is_boolean())
    {
        value = node.get<bool>();
        return true;
    }
    if (node.is_string())
    {
        std::string_view text = Trimmed(node.get_ref<const std::string&>());
        if (SameIgnoringCase(text, "true") || SameIgnoringCase(text, "false"))
        {
            value = SameIgnoringCase(text, "true");
            return true;
        }
    }
    return false;
}

bool BrisvaneJsonReader::Convert(const nlohmann::json& node, int32_t& value, const std::string&)
{
    if (node.is_number_integer())
    {
        if (node.is_number_unsigned())
        {
            auto number = node.get<uint64_t>();
            if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                return false;
            value = static_cast<int32_t>(number);
            return true;
        }
        auto number = node.get<int64_t>();
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
            return false;
        value = static_cast<int32_t>(number);
        return true;
    }
    if (node.is_number_float())
    {
        double number = node.get<double>();
        if (std::floor(number) != number || number < std::numeric_limits<int32_t>::min() ||
            number > std::numeric_limits<int32_t>::max())
            return false;
        value = static_cast<int32_t>(number);
        return true;
    }
    if (node.is_string())
    {
        std::string_view text = Trimmed(node.get_ref<const std::string&>());
        if (!text.empty() && text.front() == '+')
            text.remove_prefix(1);
        int32_t number = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            return false;
        value = number;
        return true;
    }
    return false;
}

bool BrisvaneJsonReader::Convert(const nlohmann::json& node, double& value, const std::string&)
{
    if (node.is_number())
    {
        value = node.get<double>();
        return true;
    }
    if (node.is_string())
    {
        std::string_view text = Trimmed(node.get_ref<const std::string&>());
        double number = 0.0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            return false;
        value = number;
        return true;
    }
    return false;
}

bool BrisvaneJsonReader::Convert(const nlohmann::json& node, float& value, const std::string& path)
{
    double number = 0.0;
    if (!Convert(node, number, path) || !std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        return false;
    value = static_cast<float>(number);
    return true;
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
        value = node.is_boolean() ? (node.get<bool>() ? "True" : "False") : node.dump();
        return true;
    }
    if (node.is_null())
    {
        value.clear();
        return true;
    }
    return false;
}
