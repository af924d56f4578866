/*
 * Reads typed members out of a JSON reply. Each reader looks the member up through Raw, settles
 * the missing case first, then checks the JSON type before converting, and reports a mismatch
 * through Refuse, which throws. Because the lookup also finds nothing in a value that is not an
 * object, a caller that must tell a wrong reply from an empty one calls RequireObject first.
 */
#include "BackendKit/Utility/Json/JsonMembers.h"

#include "BackendKit/Utility/Json/JsonFields.h"
#include "engine/core/error/FormatException.h"
#include "engine/serialization/JsonInteger.h"

namespace Zandori::Omnira::Utility::Json
{

namespace
{
// Never returns, which lets the readers dereference their value right after the check that calls
// it.
[[noreturn]] void Refuse(const char* name, const std::string& why)
{
    throw Engine::FormatException(std::string("The reply member '") + name + "' " + why + ".");
}
} // namespace

const nlohmann::json* JsonMembers::Raw(const nlohmann::json& object, const char* name)
{
    return JsonFields::Find(object, name);
}

void JsonMembers::RequireObject(const nlohmann::json& json, const char* what)
{
    if (!json.is_object())
        throw Engine::FormatException(std::string(what) + " is not a JSON object.");
}

std::optional<std::string> JsonMembers::Text(const nlohmann::json& object, const char* name)
{
    const nlohmann::json* value = Raw(object, name);
    if (value == nullptr || value->is_null())
        return std::nullopt;
    if (!value->is_string())
        Refuse(name, "is not a text");
    return value->get<std::string>();
}

int32_t JsonMembers::Int32(const nlohmann::json& object, const char* name)
{
    const nlohmann::json* value = Raw(object, name);
    if (value == nullptr)
        return 0;
    // This text is the reason given when the value is no number at all, null included, since Read
    // is then not called. Read receives the same string for its own failures.
    std::string error = "is not a number";
    std::optional<int32_t> number =
        value->is_number() ? Engine::JsonInteger::Read<int32_t>(*value, error) : std::nullopt;
    if (!number)
        Refuse(name, error);
    return *number;
}

namespace
{
// Shared body of the 64-bit readers: T sets the range that Read checks against, so -1 is refused
// for uint64_t but accepted for int64_t.
template <typename T> T Whole(const nlohmann::json& object, const char* name)
{
    const nlohmann::json* value = JsonMembers::Raw(object, name);
    if (value == nullptr)
        return 0;
    std::string error = "is not a number";
    std::optional<T> number = value->is_number() ? Engine::JsonInteger::Read<T>(*value, error) : std::nullopt;
    if (!number)
        Refuse(name, error);
    return *number;
}
} // namespace

int64_t JsonMembers::Int64(const nlohmann::json& object, const char* name)
{
    return Whole<int64_t>(object, name);
}

uint64_t JsonMembers::UInt64(const nlohmann::json& object, const char* name)
{
    return Whole<uint64_t>(object, name);
}

// One bad value refuses the whole map, so a caller never gets a partial one. The message names the
// outer member, not the key that failed.
std::optional<std::map<std::string, int32_t>> JsonMembers::Int32Map(const nlohmann::json& object, const char* name)
{
    std::optional<nlohmann::json> members = Object(object, name);
    if (!members)
        return std::nullopt;
    std::map<std::string, int32_t> amounts;
    for (auto it = members->begin(); it != members->end(); ++it)
    {
        std::string error = "holds a value that is not a number";
        std::optional<int32_t> amount = it->is_number() ? Engine::JsonInteger::Read<int32_t>(*it, error) : std::nullopt;
        if (!amount)
            Refuse(name, error);
        // Keys are taken exactly as written: "Gold" and "gold" become two entries, although member
        // names are matched without regard to case.
        amounts[it.key()] = *amount;
    }
    return amounts;
}

// Returns a copy, so the result may outlive the reply it was read from.
std::optional<nlohmann::json> JsonMembers::Object(const nlohmann::json& object, const char* name)
{
    const nlohmann::json* value = Raw(object, name);
    if (value == nullptr || value->is_null())
        return std::nullopt;
    if (!value->is_object())
        Refuse(name, "is not a JSON object");
    return *value;
}

// Returns a pointer into `object` rather than a copy; it is valid only while that JSON value lives
// and is not changed.
const nlohmann::json* JsonMembers::Array(const nlohmann::json& object, const char* name)
{
    const nlohmann::json* value = Raw(object, name);
    if (value == nullptr || value->is_null())
        return nullptr;
    if (!value->is_array())
        Refuse(name, "is not a JSON array");
    return value;
}

bool JsonMembers::Bool(const nlohmann::json& object, const char* name)
{
    const nlohmann::json* value = Raw(object, name);
    if (value == nullptr)
        return false;
    if (!value->is_boolean())
        Refuse(name, "is not a boolean");
    return value->get<bool>();
}

Engine::DateTime JsonMembers::DateTime(const nlohmann::json& object, const char* name)
{
    const nlohmann::json* value = Raw(object, name);
    if (value == nullptr)
        return Engine::DateTime::MinValue();
    std::optional<Engine::DateTime> instant;
    if (value->is_string())
        instant = Engine::DateTime::ParseIso(value->get<std::string>());
    // A null, a number and a text that ParseIso rejects all leave the instant empty and end here;
    // only a missing member gives MinValue.
    if (!instant)
        Refuse(name, "is not an ISO 8601 date-time");
    return *instant;
}

} // namespace Zandori::Omnira::Utility::Json
