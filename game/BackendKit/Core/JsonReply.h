#pragma once
// Turns an RPC's reply text into the caller's reply type. A generic JSON tree is parsed as is;
// a record type T supplies `static T FromJson(const nlohmann::json&)` and throws on a value that
// does not fit. Malformed or empty text throws. Stateless; any thread.

#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>

namespace Zandori::Omnira::Core
{

template <typename T> struct JsonReply
{
    static T Read(const std::string& text)
    {
        nlohmann::json json = nlohmann::json::parse(text);
        if constexpr (std::is_same_v<T, nlohmann::json>)
            return json;
        else
            return T::FromJson(json);
    }
};

} // namespace Zandori::Omnira::Core
