#pragma once
// Member lookup in JSON objects the way the kit reads replies: names matched without regard to
// ASCII case, the first match wins. Stateless; any thread.

#include <nlohmann/json.hpp>

#include <string_view>

namespace Zandori::Omnira::Utility::Json
{

class JsonFields
{
public:
    // The member's value, or null when `object` is not an object or has no such member.
    template <typename JsonT> static const JsonT* Find(const JsonT& object, std::string_view name)
    {
        if (!object.is_object())
            return nullptr;
        if (auto exact = object.find(name); exact != object.end())
            return &*exact;
        for (auto it = object.begin(); it != object.end(); ++it)
            if (EqualsIgnoreCase(it.key(), name))
                return &it.value();
        return nullptr;
    }

    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
};

} // namespace Zandori::Omnira::Utility::Json
