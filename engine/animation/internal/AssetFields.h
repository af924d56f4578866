/*
 * Wraps JsonFieldReader's typed reads so that a fault becomes an exception with one message form.
 * The readers look up a key, test the returned fault and either hand the value back or go through
 * Fail, which does the throwing. A missing key is no fault, so a misspelt one would pass
 * unnoticed; CheckKeys is there to refuse unknown keys for the object as a whole.
 */
#pragma once
// The wording of clip and controller files' field errors over JsonFieldReader: a field that is missing takes
// the fallback, one of the wrong kind throws a SerializationError naming the file, the place in it and the key.

#include "engine/serialization/JsonFieldReader.h"
#include "engine/serialization/SerializationError.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::AnimationAssetFields
{

// Builds `file: where: message`, leaving out the middle part when `where` is empty. It does not
// return, so callers need no return path after it.
[[noreturn]] inline void Fail(const std::string& file, const std::string& where, const std::string& message)
{
    throw SerializationError(file + ": " + (where.empty() ? "" : where + ": ") + message);
}

inline void CheckKeys(const nlohmann::json& j, std::initializer_list<std::string_view> allowed, const std::string& file,
                      const std::string& where)
{
    JsonFieldReader reader(j);
    if (!reader.IsObject())
        Fail(file, where, "expected an object");
    if (std::optional<std::string> unknown = reader.UnknownKey(allowed))
        Fail(file, where, "unknown key '" + *unknown + "'");
}

inline float Number(const nlohmann::json& j, const char* key, float fallback, const std::string& file,
                    const std::string& where)
{
    JsonFieldResult<float> read = JsonFieldReader(j).Optional(key, fallback);
    if (read.Fault == JsonFieldFault::WrongType)
        Fail(file, where, std::string("'") + key + "' must be a number");
    // A number was there but cannot be held as a finite float, so it is refused rather than
    // replaced by the fallback.
    if (read.Fault == JsonFieldFault::OutOfRange)
        Fail(file, where, std::string("'") + key + "' must be finite");
    return read.Value;
}

inline int Integer(const nlohmann::json& j, const char* key, int fallback, const std::string& file,
                   const std::string& where)
{
    JsonFieldResult<int> read = JsonFieldReader(j).Optional(key, fallback);
    if (read.Fault == JsonFieldFault::WrongType)
        Fail(file, where, std::string("'") + key + "' must be a whole number");
    if (read.Fault == JsonFieldFault::OutOfRange)
        Fail(file, where, std::string("'") + key + "': " + read.Detail);
    return read.Value;
}

inline bool Flag(const nlohmann::json& j, const char* key, bool fallback, const std::string& file,
                 const std::string& where)
{
    JsonFieldResult<bool> read = JsonFieldReader(j).Optional(key, fallback);
    if (!read.Ok())
        Fail(file, where, std::string("'") + key + "' must be true or false");
    return read.Value;
}

// Takes no fallback: a missing key gives an empty string, which the caller cannot tell from one
// written empty.
inline std::string Text(const nlohmann::json& j, const char* key, const std::string& file, const std::string& where)
{
    JsonFieldResult<std::string> read = JsonFieldReader(j).Optional<std::string>(key, {});
    if (!read.Ok())
        Fail(file, where, std::string("'") + key + "' must be a string");
    // A member of a local is not moved on return by itself; without std::move the string would be
    // copied.
    return std::move(read.Value);
}

// The list under `key`, or null when there is none.
inline const nlohmann::json* List(const nlohmann::json& j, const char* key, const std::string& file,
                                  const std::string& where)
{
    // Returned as a pointer, not a copy, so `j` must outlive its use.
    JsonFieldResult<const nlohmann::json*> read = JsonFieldReader(j).List(key);
    if (read.Fault == JsonFieldFault::WrongType)
        Fail(file, where, std::string("'") + key + "' must be a list");
    return read.Value;
}

} // namespace Engine::AnimationAssetFields
