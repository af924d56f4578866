#pragma once
// Strict readers of reply members for the kit's web API payloads, names matched as JsonFields
// does: a missing member gives the member's empty value (absent text, 0, false, the zero
// date-time), while a JSON null where a number, a boolean or a date-time belongs, or a value of
// the wrong JSON type, throws Engine::FormatException naming the member. A null text is absent.
// Stateless; any thread.

#include "engine/core/time/DateTime.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Zandori::Omnira::Utility::Json
{

class JsonMembers
{
public:
    static std::optional<std::string> Text(const nlohmann::json& object, const char* name);
    static int32_t Int32(const nlohmann::json& object, const char* name);
    // Whole numbers inside the type's own range; anything else throws, never wraps.
    static int64_t Int64(const nlohmann::json& object, const char* name);
    static uint64_t UInt64(const nlohmann::json& object, const char* name);
    static bool Bool(const nlohmann::json& object, const char* name);
    // An object of key to 32-bit amount; none when missing or null.
    static std::optional<std::map<std::string, int32_t>> Int32Map(const nlohmann::json& object, const char* name);
    // An object member as it stands; none when missing or null, and throws for any other type.
    static std::optional<nlohmann::json> Object(const nlohmann::json& object, const char* name);
    // An array member as it stands; none when missing or null, and throws for any other type.
    static const nlohmann::json* Array(const nlohmann::json& object, const char* name);
    // An ISO 8601 text, read as UTC.
    static Engine::DateTime DateTime(const nlohmann::json& object, const char* name);
    // The member's value as it stands, or none when missing.
    static const nlohmann::json* Raw(const nlohmann::json& object, const char* name);
    // Throws unless `json` is an object; `what` names it in the message.
    static void RequireObject(const nlohmann::json& json, const char* what);
};

} // namespace Zandori::Omnira::Utility::Json
