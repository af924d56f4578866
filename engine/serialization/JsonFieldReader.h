#pragma once
// Reads typed fields out of one JSON object with checks, for every reader of files, answers and remote
// settings: a field is found by its key (optionally without regard to case), converted only when it has the
// expected kind, and an integer only when whole and inside its type (JsonInteger). It says what went wrong and
// leaves the wording to the caller, whose messages belong to its file or peer format. Borrows the object for
// its own lifetime; any thread.

#include "engine/serialization/JsonInteger.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <concepts>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine
{

enum class JsonFieldFault
{
    None,
    Missing,    // no such member, or the JSON is not an object
    WrongType,  // a member of another kind, or a number with a fraction where a whole one belongs
    OutOfRange, // a number of the right kind that the target type cannot hold
};

template <typename T> struct JsonFieldResult
{
    // The member's value; the fallback (Optional) or T{} (Required) when Fault is not None.
    T Value{};
    JsonFieldFault Fault = JsonFieldFault::None;
    // For WrongType and OutOfRange: what was found ("expected a number, got string"). Never the value of a
    // string, since some fields hold keys.
    std::string Detail;

    bool Ok() const { return Fault == JsonFieldFault::None; }
};

struct JsonFieldOptions
{
    // When no key matches exactly, the first key equal to it without regard to ASCII case.
    bool AnyCaseKeys = false;
    // A member that is null reads as a missing one.
    bool NullIsAbsent = false;
};

// Json is nlohmann::json or nlohmann::ordered_json.
template <typename Json> class BasicJsonFieldReader
{
public:
    explicit BasicJsonFieldReader(const Json& object, JsonFieldOptions options = {})
        : _object(object), _options(options)
    {
    }

    bool IsObject() const { return _object.is_object(); }

    // The member under `key`, or null (also when the JSON is not an object).
    const Json* Find(std::string_view key) const
    {
        if (!_object.is_object())
            return nullptr;
        const Json* found = nullptr;
        if (auto exact = _object.find(std::string(key)); exact != _object.end())
            found = &*exact;
        else if (_options.AnyCaseKeys)
            for (auto it = _object.begin(); it != _object.end() && found == nullptr; ++it)
                if (SameIgnoringCase(it.key(), key))
                    found = &*it;
        if (found != nullptr && _options.NullIsAbsent && found->is_null())
            return nullptr;
        return found;
    }

    // A field that must be there: Missing when it is not.
    template <typename T> JsonFieldResult<T> Required(std::string_view key) const
    {
        const Json* member = Find(key);
        if (member == nullptr)
            return {T{}, JsonFieldFault::Missing, {}};
        return Convert<T>(*member);
    }

    // A field that may be left out: `fallback` when it is, and also when it cannot be read (Fault says why).
    template <typename T> JsonFieldResult<T> Optional(std::string_view key, T fallback) const
    {
        const Json* member = Find(key);
        if (member == nullptr)
            return {std::move(fallback), JsonFieldFault::None, {}};
        JsonFieldResult<T> read = Convert<T>(*member);
        if (!read.Ok())
            read.Value = std::move(fallback);
        return read;
    }

    // The list under `key`: Value is null when the field is missing or not a list (WrongType).
    JsonFieldResult<const Json*> List(std::string_view key) const
    {
        const Json* member = Find(key);
        if (member == nullptr)
            return {nullptr, JsonFieldFault::Missing, {}};
        if (!member->is_array())
            return {nullptr, JsonFieldFault::WrongType, Expected("a list", *member)};
        return {member, JsonFieldFault::None, {}};
    }

    // The first key of the object that is not in `allowed` (compared exactly), or nullopt.
    std::optional<std::string> UnknownKey(std::initializer_list<std::string_view> allowed) const
    {
        if (!_object.is_object())
            return std::nullopt;
        for (auto it = _object.begin(); it != _object.end(); ++it)
        {
            bool known = false;
            for (std::string_view key : allowed)
                known = known || it.key() == key;
            if (!known)
                return it.key();
        }
        return std::nullopt;
    }

    // One value as T: bool from true or false; integers through JsonInteger; float from a number it can
    // hold finitely; double from any number; std::string from a string.
    template <typename T> static JsonFieldResult<T> Convert(const Json& value)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            if (!value.is_boolean())
                return {false, JsonFieldFault::WrongType, Expected("true or false", value)};
            return {value.template get<bool>(), JsonFieldFault::None, {}};
        }
        else if constexpr (std::is_integral_v<T>)
        {
            if (!value.is_number())
                return {T{}, JsonFieldFault::WrongType, Expected("a whole number", value)};
            std::string error;
            if (std::optional<T> read = JsonInteger::Read<T>(value, error))
                return {*read, JsonFieldFault::None, {}};
            const bool fraction = value.is_number_float() && [&]
            {
                double d = value.template get<double>();
                return !std::isfinite(d) || d != std::trunc(d);
            }();
            return {T{}, fraction ? JsonFieldFault::WrongType : JsonFieldFault::OutOfRange, std::move(error)};
        }
        else if constexpr (std::is_same_v<T, float>)
        {
            if (!value.is_number())
                return {0.0f, JsonFieldFault::WrongType, Expected("a number", value)};
            double d = value.template get<double>();
            if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
                return {0.0f, JsonFieldFault::OutOfRange, value.dump() + " is not a finite float"};
            return {static_cast<float>(d), JsonFieldFault::None, {}};
        }
        else if constexpr (std::is_same_v<T, double>)
        {
            if (!value.is_number())
                return {0.0, JsonFieldFault::WrongType, Expected("a number", value)};
            return {value.template get<double>(), JsonFieldFault::None, {}};
        }
        else
        {
            static_assert(std::is_same_v<T, std::string>, "fields read as bool, integers, float, double or string");
            if (!value.is_string())
                return {{}, JsonFieldFault::WrongType, Expected("a string", value)};
            return {value.template get<std::string>(), JsonFieldFault::None, {}};
        }
    }

    static bool SameIgnoringCase(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }

private:
    static std::string Expected(const char* kind, const Json& found)
    {
        return std::string("expected ") + kind + ", got " + found.type_name();
    }

    const Json& _object;
    JsonFieldOptions _options;
};

using JsonFieldReader = BasicJsonFieldReader<nlohmann::json>;
using OrderedJsonFieldReader = BasicJsonFieldReader<nlohmann::ordered_json>;

} // namespace Engine
