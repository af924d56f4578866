#pragma once
// Reads the members of the server's payload records the way the serialiser's defaults do: names
// matched without regard to case, members the record lacks ignored, missing or null members left
// at their defaults, and a value of the wrong kind an error (Engine::FormatException naming it).
// Stateless; any thread.

#include "BackendKit/Utility/Json/JsonFields.h"

#include "engine/core/error/FormatException.h"
#include "engine/serialization/JsonInteger.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Skyvarn::Server::Payloads
{

class PayloadJson
{
public:
    using Json = nlohmann::json;

    static const Json* Find(const Json& object, std::string_view name)
    {
        const Json* member = Zandori::Omnira::Utility::Json::JsonFields::Find(object, name);
        return member != nullptr && !member->is_null() ? member : nullptr;
    }
    static std::optional<std::string> Text(const Json& object, std::string_view name)
    {
        const Json* member = Find(object, name);
        if (member == nullptr)
            return std::nullopt;
        if (!member->is_string())
            Refuse(name, "a text");
        return member->get<std::string>();
    }
    static int64_t Int64(const Json& object, std::string_view name)
    {
        return Whole<int64_t>(object, name, "a whole number of 64 bits");
    }
    static int32_t Int32(const Json& object, std::string_view name)
    {
        return Whole<int32_t>(object, name, "a whole number of 32 bits");
    }
    static bool Flag(const Json& object, std::string_view name)
    {
        const Json* member = Find(object, name);
        if (member == nullptr)
            return false;
        if (!member->is_boolean())
            Refuse(name, "true or false");
        return member->get<bool>();
    }
    // An object member, or an empty object when it is absent.
    static const Json& Object(const Json& object, std::string_view name)
    {
        static const Json empty = Json::object();
        const Json* member = Find(object, name);
        if (member == nullptr)
            return empty;
        if (!member->is_object())
            Refuse(name, "an object");
        return *member;
    }
    static const Json* List(const Json& object, std::string_view name)
    {
        const Json* member = Find(object, name);
        if (member != nullptr && !member->is_array())
            Refuse(name, "a list");
        return member;
    }

private:
    // The range through the engine's checked conversion: the JSON library calls an unsigned number an
    // integer too, and reading 18446744073709551615 as a signed one would give -1. A number written
    // with a fraction part is of the wrong kind here, even 3.0.
    template <typename T> static T Whole(const Json& object, std::string_view name, std::string_view kind)
    {
        const Json* member = Find(object, name);
        if (member == nullptr)
            return 0;
        std::string error;
        std::optional<T> value =
            member->is_number_integer() ? Engine::JsonInteger::Read<T>(*member, error) : std::nullopt;
        if (!value)
            Refuse(name, kind);
        return *value;
    }
    [[noreturn]] static void Refuse(std::string_view name, std::string_view kind)
    {
        throw Engine::FormatException("\"" + std::string(name) + "\" is not " + std::string(kind));
    }
};

} // namespace Skyvarn::Server::Payloads
