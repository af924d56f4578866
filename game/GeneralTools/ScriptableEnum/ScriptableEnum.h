#pragma once
// Base of the game's data-defined kinds (zone types, agent types, socket kinds...): a value that a component
// stores inline and that holds nothing but an integer. Each kind is a subtype naming the list asset under
// content/ that gives its values names. Values compare by that integer, across subtypes. A plain value:
// copy it freely; any thread.
//
// In scene data a field of such a kind is written as its number (3), as {"Value": 3}, or as a name of its
// list asset ("Player"), which is looked up when the scene is read.

#include "engine/serialization/Archive.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <string_view>

class ScriptableEnum
{
public:
    virtual ~ScriptableEnum() = default;

    // Content path of the ScriptableEnumList that names this kind's values ("Enums/AreaZoneTypeEnum").
    virtual std::string_view GetAssociatedScriptableName() const = 0;

    int GetHashCode() const { return Value; }

    // By value only: an AreaZoneType 3 equals a CheckAgentType 3.
    friend bool operator==(const ScriptableEnum& a, const ScriptableEnum& b) { return a.Value == b.Value; }
    friend bool operator==(const ScriptableEnum& a, int value) { return a.Value == value; }

    // For values that may be absent (a null pointer): two absent ones are equal, one absent one never is.
    static bool Equals(const ScriptableEnum* a, const ScriptableEnum* b);
    static bool Equals(const ScriptableEnum* a, int value) { return a != nullptr && a->Value == value; }

    int Value = 0;

protected:
    ScriptableEnum() = default;
    ScriptableEnum(const ScriptableEnum&) = default;
    ScriptableEnum& operator=(const ScriptableEnum&) = default;
};

// Every kind hashes as its Value, so a fresh value with the same number finds the same dictionary entry.
namespace std
{
template <typename T>
requires std::derived_from<T, ScriptableEnum>
struct hash<T>
{
    size_t operator()(const T& value) const noexcept { return std::hash<int>{}(value.Value); }
};
} // namespace std

namespace Engine
{

namespace Detail
{
// The value of `name` in the list asset at `listPath`; fails the archive when the asset or the name is missing.
int ReadScriptableEnumName(const std::string& name, std::string_view listPath, Archive& a, std::string_view f);
} // namespace Detail

template <typename T> struct FieldSerializer<T, std::enable_if_t<std::is_base_of_v<ScriptableEnum, T>>>
{
    static void Read(const nlohmann::json& j, T& v, Archive& a, std::string_view f)
    {
        const nlohmann::json* number = &j;
        if (j.is_object())
        {
            auto it = j.find("Value");
            if (it == j.end() || j.size() != 1)
                a.Fail(f, "expected {\"Value\": number}");
            number = &*it;
        }
        if (number->is_string())
        {
            v.Value = Detail::ReadScriptableEnumName(number->get<std::string>(), v.GetAssociatedScriptableName(), a, f);
            return;
        }
        int value = 0;
        FieldSerializer<int>::Read(*number, value, a, f);
        v.Value = value;
    }
    static void Write(nlohmann::json& j, const T& v, Archive&) { j = v.Value; }
};

} // namespace Engine
