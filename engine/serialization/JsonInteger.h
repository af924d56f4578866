#pragma once
// Checked conversion of a JSON number to an integer type, for every reader of integer fields: a
// value converts only when it is whole and inside the target type's own range, so 2.5, 1e30 and,
// for 32 bits, 3000000000 are refused instead of truncated, wrapped or converted with undefined
// behaviour. Whole numbers written as floats (3.0) convert. Stateless; any thread.

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace Engine
{

class JsonInteger
{
public:
    // The value as T, or nullopt with `error` saying why ("expected a whole number, got 2.5",
    // "3000000000 is outside -2147483648..2147483647").
    // Json is nlohmann::json or nlohmann::ordered_json.
    template <std::integral T, typename Json = nlohmann::json>
    requires(!std::is_same_v<T, bool>) static std::optional<T> Read(const Json& j, std::string& error)
    {
        if (j.is_number_unsigned())
        {
            if (uint64_t u = j.template get<uint64_t>(); std::in_range<T>(u))
                return static_cast<T>(u);
        }
        else if (j.is_number_integer())
        {
            if (int64_t s = j.template get<int64_t>(); std::in_range<T>(s))
                return static_cast<T>(s);
        }
        else if (j.is_number_float())
        {
            double d = j.template get<double>();
            if (!std::isfinite(d) || d != std::trunc(d))
            {
                error = "expected a whole number, got " + j.dump();
                return std::nullopt;
            }
            // Powers of two are exact doubles, so these bounds hold before any cast is made.
            if (d >= -0x1p63 && d < 0x1p63)
            {
                if (auto s = static_cast<int64_t>(d); std::in_range<T>(s))
                    return static_cast<T>(s);
            }
            else if (d >= 0.0 && d < 0x1p64)
            {
                if (auto u = static_cast<uint64_t>(d); std::in_range<T>(u))
                    return static_cast<T>(u);
            }
        }
        else
        {
            error = std::string("expected a whole number, got ") + j.type_name();
            return std::nullopt;
        }
        error = j.dump() + " is outside " + std::to_string(std::numeric_limits<T>::min()) + ".." +
                std::to_string(std::numeric_limits<T>::max());
        return std::nullopt;
    }
};

} // namespace Engine
