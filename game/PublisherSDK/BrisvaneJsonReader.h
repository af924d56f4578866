#pragma once
// The remote configuration's lenient JSON reader: a record keeps its defaults and takes only the members
// present; a name matches exactly first and otherwise without regard to case; unknown members are ignored;
// a member that cannot be converted is logged ("[BrisvaneRemoteConfig] ...", naming the member, never its
// value, since some members are keys) and skipped, and the rest is still read. Null sets an optional text or
// list to none. Lookup and the checked conversions are Engine::JsonFieldReader's; this reader adds texts that
// spell numbers and flags. Records read themselves with `void Read(BrisvaneJsonReader&)`. Any thread; one per
// object read.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class BrisvaneJsonReader
{
public:
    // `path` names the object in log lines ("ad_config").
    BrisvaneJsonReader(const nlohmann::json& object, std::string path);

    // The member of that name: exact match first, then the first one equal without regard to case.
    const nlohmann::json* Find(std::string_view name) const;

    template <typename T> void Field(std::string_view name, T& value)
    {
        const nlohmann::json* member = Find(name);
        if (member == nullptr)
            return;
        std::string memberPath = _path.empty() ? std::string(name) : _path + "." + std::string(name);
        if (!Convert(*member, value, memberPath))
            ReportError(memberPath, ExpectedName(value));
    }

    // Writes the conversion message to the error log.
    static void ReportError(const std::string& memberPath, const char* expected);

private:
    static bool Convert(const nlohmann::json& node, bool& value, const std::string& path);
    static bool Convert(const nlohmann::json& node, int32_t& value, const std::string& path);
    static bool Convert(const nlohmann::json& node, float& value, const std::string& path);
    static bool Convert(const nlohmann::json& node, double& value, const std::string& path);
    static bool Convert(const nlohmann::json& node, std::string& value, const std::string& path);

    template <typename T>
    static bool Convert(const nlohmann::json& node, std::optional<T>& value, const std::string& path)
    {
        if (node.is_null())
        {
            value.reset();
            return true;
        }
        T converted = value.has_value() ? *value : T{};
        if (!Convert(node, converted, path))
            return false;
        value = std::move(converted);
        return true;
    }

    template <typename T>
    static bool Convert(const nlohmann::json& node, std::vector<T>& value, const std::string& path)
    {
        if (!node.is_array())
            return false;
        std::vector<T> converted;
        for (size_t i = 0; i < node.size(); ++i)
        {
            T element{};
            std::string elementPath = path + "[" + std::to_string(i) + "]";
            if (!Convert(node[i], element, elementPath))
                ReportError(elementPath, ExpectedName(element)); // this element only
            else
                converted.push_back(std::move(element));
        }
        value = std::move(converted);
        return true;
    }

    // Records: anything with a Read(BrisvaneJsonReader&) member.
    template <typename T>
    requires requires(T& record, BrisvaneJsonReader& reader) { record.Read(reader); }
    static bool Convert(const nlohmann::json& node, T& value, const std::string& path)
    {
        if (!node.is_object())
            return false;
        BrisvaneJsonReader reader(node, path);
        value.Read(reader);
        return true;
    }

    template <typename T> static const char* ExpectedName(const T&)
    {
        if constexpr (std::is_same_v<T, bool>)
            return "a boolean";
        else if constexpr (std::is_integral_v<T>)
            return "a 32-bit integer";
        else if constexpr (std::is_floating_point_v<T>)
            return "a number";
        else if constexpr (std::is_same_v<T, std::string>)
            return "a text";
        else
            return "another kind of value";
    }

    const nlohmann::json& _object;
    std::string _path;
};
