#pragma once
// Turns an RPC's reply text into the caller's reply type. A generic JSON tree is parsed as is;
// a record type T supplies `static T FromJson(const nlohmann::json&)` and throws on a value that
// does not fit; one that declares `KeepsMemberOrder` gets the tree in document order
// (nlohmann::ordered_json) instead. Malformed or empty text, and a value the record cannot read, throw the game
// server's invalid-answer error, never the JSON library's own. Stateless; any thread.

#include "platform/gameserver/InvalidServerAnswerException.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>

namespace Zandori::Omnira::Core
{

template <typename T> struct JsonReply
{
    static T Read(const std::string& text)
    {
        if constexpr (std::is_same_v<T, nlohmann::ordered_json> || requires { T::KeepsMemberOrder; })
            return ReadAs<nlohmann::ordered_json>(text);
        else
            return ReadAs<nlohmann::json>(text);
    }

private:
    template <typename Json> static T ReadAs(const std::string& text)
    {
        Json json = Json::parse(text, nullptr, false);
        if (json.is_discarded())
            throw Platform::InvalidServerAnswerException(
                fmt::format("[JsonReply] The reply is not JSON ({} bytes).", text.size()));
        if constexpr (std::is_same_v<T, Json>)
            return json;
        else
        {
            try
            {
                return T::FromJson(json);
            }
            catch (const nlohmann::json::exception&)
            {
                throw Platform::InvalidServerAnswerException("[JsonReply] The reply does not have the expected shape.",
                                                             std::current_exception());
            }
        }
    }
};

} // namespace Zandori::Omnira::Core
