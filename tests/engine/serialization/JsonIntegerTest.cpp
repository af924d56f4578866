/*
 * Checks JsonInteger::Read for signed and unsigned widths with a table of JSON texts, each giving
 * the converted number or the start of an error. ReadAs turns both outcomes into a string, so its
 * instances for different types share one signature and fit in the same table.
 */
#include "engine/serialization/JsonInteger.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Engine;

namespace
{
// The value read as T, or the error text.
template <typename T> std::string ReadAs(const char* json)
{
    std::string error;
    std::optional<T> value = JsonInteger::Read<T>(nlohmann::json::parse(json), error);
    // to_string has no overload for the narrow types, so they promote to int and int8_t 127 prints
    // as "127", not as a character.
    return value ? std::to_string(*value) : "error: " + error;
}
} // namespace

TEST(JsonIntegerTest, WholeNumbersInsideTheTypesRangeConvertAndOthersAreRefused)
{
    struct Case
    {
        const char* Json;
        std::function<std::string(const char*)> Read;
        const char* Expected;
    };
    // The 64-bit edges are the delicate ones. 9.223372036854775808e18 is exactly 2^63, one more
    // than int64_t holds, yet the largest int64_t rounds to that same double, so a plain "not
    // greater than" test would let it through. Its negative is exactly the minimum and converts.
    // Likewise 1.8446744073709551616e19 is 2^64, one past uint64_t.
    const Case cases[] = {
        {"42", ReadAs<int32_t>, "42"},
        {"-2147483648", ReadAs<int32_t>, "-2147483648"},
        {"2147483647", ReadAs<int32_t>, "2147483647"},
        {"3.0", ReadAs<int32_t>, "3"},
        {"-0.0", ReadAs<int32_t>, "0"},
        {"1e9", ReadAs<int32_t>, "1000000000"},
        {"2147483648", ReadAs<int32_t>, "error: 2147483648 is outside -2147483648..2147483647"},
        {"3000000000", ReadAs<int32_t>, "error: 3000000000 is outside -2147483648..2147483647"},
        {"18446744073709551615", ReadAs<int32_t>, "error: 18446744073709551615 is outside"},
        {"2.5", ReadAs<int32_t>, "error: expected a whole number, got 2.5"},
        {"1e30", ReadAs<int32_t>, "error: 1e+30 is outside"},
        {"1.7e308", ReadAs<int32_t>, "error: 1.7e+308 is outside"},
        {"-1e30", ReadAs<int64_t>, "error: -1e+30 is outside"},
        {"\"7\"", ReadAs<int32_t>, "error: expected a whole number, got string"},
        {"null", ReadAs<int32_t>, "error: expected a whole number, got null"},
        // Each width has its own range.
        {"127", ReadAs<int8_t>, "127"},
        {"128", ReadAs<int8_t>, "error: 128 is outside -128..127"},
        {"255", ReadAs<uint8_t>, "255"},
        {"-1", ReadAs<uint8_t>, "error: -1 is outside 0..255"},
        {"65536", ReadAs<uint16_t>, "error: 65536 is outside 0..65535"},
        {"-1", ReadAs<uint32_t>, "error: -1 is outside 0..4294967295"},
        {"4294967295", ReadAs<uint32_t>, "4294967295"},
        {"9223372036854775807", ReadAs<int64_t>, "9223372036854775807"},
        {"9223372036854775808", ReadAs<int64_t>, "error: 9223372036854775808 is outside"},
        {"9.223372036854775808e18", ReadAs<int64_t>, "error: 9.223372036854776e+18 is outside"},
        {"-9.223372036854775808e18", ReadAs<int64_t>, "-9223372036854775808"},
        {"18446744073709551615", ReadAs<uint64_t>, "18446744073709551615"},
        {"1.8446744073709551616e19", ReadAs<uint64_t>, "error: 1.8446744073709552e+19 is outside"},
        {"-1", ReadAs<uint64_t>, "error: -1 is outside 0..18446744073709551615"},
    };
    for (const Case& c : cases)
    {
        std::string got = c.Read(c.Json);
        // Compares just as many characters as the row expects, so a row may stop at "is outside"
        // and leave out the limits.
        EXPECT_EQ(got.substr(0, std::string(c.Expected).size()), c.Expected) << c.Json << " gave " << got;
    }
}
