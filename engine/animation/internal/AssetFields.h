#pragma once
// Strict readers for the fields of clip and controller files: a field that is missing takes the fallback,
// one of the wrong kind throws a SerializationError naming the file, the place in it and the key.

#include "engine/serialization/SerializationError.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <string>

namespace Engine::AnimationAssetFields
{

[[noreturn]] inline void Fail(const std::string& file, const std::string& where, const std::string& message)
{
    throw SerializationError(file + ": " + (where.empty() ? "" : where + ": ") + message);
}

inline void CheckKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed, const std::string& file,
                      const std::string& where)
{
    if (!j.is_object())
        Fail(file, where, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it)
    {
        bool known = false;
        for (const char* key : allowed)
            known = known || it.key() == key;
        if (!known)
            Fail(file, where, "unknown key '" + it.key() + "'");
    }
}

inline float Number(const nlohmann::json& j, const char* key, float fallback, const std::string& file,
                    const std::string& where)
{
    auto it = j.find(key);
    if (it == j.end())
        return fallback;
    if (!it->is_number())
        Fail(file, where, std::string("'") + key + "' must be a number");
    float v = it->get<float>();
    if (!std::isfinite(v))
        Fail(file, where, std::string("'") + key + "' must be finite");
    return v;
}

inline bool Flag(const nlohmann::json& j, const char* key, bool fallback, const std::string& file,
                 const std::string& where)
{
    auto it = j.find(key);
    if (it == j.end())
        return fallback;
    if (!it->is_boolean())
        Fail(file, where, std::string("'") + key + "' must be true or false");
    return it->get<bool>();
}

inline std::string Text(const nlohmann::json& j, const char* key, const std::string& file, const std::string& where)
{
    auto it = j.find(key);
    if (it == j.end())
        return {};
    if (!it->is_string())
        Fail(file, where, std::string("'") + key + "' must be a string");
    return it->get<std::string>();
}

// The list under `key`, or null when there is none.
inline const nlohmann::json* List(const nlohmann::json& j, const char* key, const std::string& file,
                                  const std::string& where)
{
    auto it = j.find(key);
    if (it == j.end())
        return nullptr;
    if (!it->is_array())
        Fail(file, where, std::string("'") + key + "' must be a list");
    return &*it;
}

} // namespace Engine::AnimationAssetFields
