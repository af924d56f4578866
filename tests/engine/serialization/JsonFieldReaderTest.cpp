/*
 * Runs JsonFieldReader through a table whose rows pair a JSON text with a read and the description
 * expected from it. The local Required and Optional wrap reads of different value types in
 * closures of one signature, so they fit in one table, and Describe flattens fault, value and
 * detail into one line. A second test covers list fields, the search for unknown keys and the
 * reader for ordered documents.
 */
#include "engine/serialization/JsonFieldReader.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

using namespace Engine;

namespace
{
const char* FaultName(JsonFieldFault fault)
{
    switch (fault)
    {
    case JsonFieldFault::None:
        return "ok";
    case JsonFieldFault::Missing:
        return "missing";
    case JsonFieldFault::WrongType:
        return "wrong type";
    case JsonFieldFault::OutOfRange:
        return "out of range";
    }
    // Reached just for a value outside the enumerators, and "?" matches no expected text.
    return "?";
}

// The value is printed even after a fault, so a row also proves what a failed read leaves behind:
// "42" in quotes, read as int with fallback 7, gives "wrong type 7".
template <typename T> std::string Describe(const JsonFieldResult<T>& read)
{
    std::string value;
    // Quotes keep an empty string visible as ''.
    if constexpr (std::is_same_v<T, std::string>)
        value = fmt::format("'{}'", read.Value);
    else
        value = fmt::format("{}", read.Value);
    if (read.Detail.empty())
        return fmt::format("{} {}", FaultName(read.Fault), value);
    return fmt::format("{} {} ({})", FaultName(read.Fault), value, read.Detail);
}

using Read = std::function<std::string(const nlohmann::json&)>;

template <typename T> Read Required(const char* key, JsonFieldOptions options = {})
{
    // Captures by copy, because the parameters are gone by the time the row runs. For key that
    // copies just the pointer, so it must point to text that outlives the closure, as a literal
    // does.
    return [=](const nlohmann::json& j) { return Describe(JsonFieldReader(j, options).Required<T>(key)); };
}

template <typename T> Read Optional(const char* key, T fallback, JsonFieldOptions options = {})
{
    return [=](const nlohmann::json& j) { return Describe(JsonFieldReader(j, options).Optional<T>(key, fallback)); };
}
} // namespace

TEST(JsonFieldReaderTest, FieldsReadOnlyWhenPresentOfTheirKindAndInRange)
{
    struct Case
    {
        const char* Json;
        Read ReadIt;
        const char* Expected; // the start of the description
    };
    const JsonFieldOptions nullIsAbsent{.NullIsAbsent = true};
    const JsonFieldOptions anyCase{.AnyCaseKeys = true};
    // A number's spelling does not decide its kind: 3.0 is whole and reads as int 3, while 2.5 is
    // the wrong type. Range is judged against the target type, so 1e39 is a fine double but
    // exceeds the largest float, about 3.4e38, and leaves the fallback 2.
    const Case cases[] = {
        // Missing: required fields say so, optional ones take their fallback.
        {R"({})", Required<int>("n"), "missing 0"},
        {R"({})", Optional<int>("n", 7), "ok 7"},
        {R"([1, 2])", Required<std::string>("s"), "missing ''"},
        {R"("text")", Optional<float>("x", 1.5f), "ok 1.5"},
        // Present, of the right kind.
        {R"({"n": 42})", Required<int>("n"), "ok 42"},
        {R"({"n": 3.0})", Required<int>("n"), "ok 3"},
        {R"({"b": true})", Optional<bool>("b", false), "ok true"},
        {R"({"x": 0.25})", Required<float>("x"), "ok 0.25"},
        {R"({"x": 1e300})", Required<double>("x"), "ok 1e+300"},
        {R"({"s": "hi"})", Optional<std::string>("s", "x"), "ok 'hi'"},
        // Wrong kind: the fallback stays, the detail names the kind found, never a string's value.
        {R"({"n": "42"})", Optional<int>("n", 7), "wrong type 7 (expected a whole number, got string)"},
        {R"({"n": 2.5})", Required<int>("n"), "wrong type 0 (expected a whole number, got 2.5)"},
        {R"({"n": true})", Required<int>("n"), "wrong type 0 (expected a whole number, got boolean)"},
        {R"({"b": 1})", Optional<bool>("b", true), "wrong type true (expected true or false, got number)"},
        {R"({"x": "secret"})", Required<float>("x"), "wrong type 0 (expected a number, got string)"},
        {R"({"s": 5})", Required<std::string>("s"), "wrong type '' (expected a string, got number)"},
        {R"({"s": null})", Required<std::string>("s"), "wrong type '' (expected a string, got null)"},
        // Out of range for the target type.
        {R"({"n": 3000000000})", Optional<int>("n", 7),
         "out of range 7 (3000000000 is outside -2147483648..2147483647)"},
        {R"({"n": -1})", Required<uint16_t>("n"), "out of range 0 (-1 is outside 0..65535)"},
        {R"({"n": 1e30})", Required<int64_t>("n"), "out of range 0 (1e+30 is outside"},
        {R"({"x": 1e39})", Optional<float>("x", 2.0f), "out of range 2 (1e+39 is not a finite float)"},
        // Options: null as absent, keys without regard to case after an exact match.
        {R"({"s": null})", Required<std::string>("s", nullIsAbsent), "missing"},
        {R"({"s": null})", Optional<std::string>("s", "d", nullIsAbsent), "ok 'd'"},
        {R"({"Count": 4})", Required<int>("count"), "missing"},
        {R"({"Count": 4})", Required<int>("count", anyCase), "ok 4"},
        {R"({"COUNT": 1, "count": 2})", Required<int>("count", anyCase), "ok 2"},
    };
    for (const Case& c : cases)
    {
        std::string described = c.ReadIt(nlohmann::json::parse(c.Json));
        // Searching backwards from position 0 can match just there, so a result of 0 means the
        // description starts with the expected text. That lets the 1e30 row stop before the
        // int64_t limits.
        EXPECT_EQ(described.rfind(c.Expected, 0), 0u) << c.Json << " -> " << described;
    }
}

TEST(JsonFieldReaderTest, ListsAndUnknownKeysAndOrderedDocuments)
{
    nlohmann::json j = nlohmann::json::parse(R"({"items": [1, 2], "name": "a", "none": null})");
    JsonFieldReader reader(j);
    // Compares addresses: a list read hands back a pointer into the document, not a copy, so j has
    // to outlive the result.
    EXPECT_EQ(reader.List("items").Value, &j["items"]);
    EXPECT_EQ(reader.List("absent").Fault, JsonFieldFault::Missing);
    JsonFieldResult<const nlohmann::json*> notList = reader.List("name");
    EXPECT_EQ(notList.Fault, JsonFieldFault::WrongType);
    EXPECT_EQ(notList.Value, nullptr);
    // With NullIsAbsent a null counts as no field at all, so the fault is Missing rather than
    // WrongType.
    EXPECT_EQ(JsonFieldReader(j, {.NullIsAbsent = true}).List("none").Fault, JsonFieldFault::Missing);

    // Keys are matched by name whatever they hold, so "none" is known although its value is null.
    // Leaving "name" out of the list makes it the key returned.
    EXPECT_EQ(reader.UnknownKey({"items", "name", "none"}), std::nullopt);
    EXPECT_EQ(reader.UnknownKey({"items", "none"}), std::optional<std::string>("name"));

    // ordered_json is a different type from json, so it needs its own reader. The same rules must
    // hold there: "key" holds a number and is refused as a string.
    nlohmann::ordered_json answer = nlohmann::ordered_json::parse(R"({"permission_read": 2, "key": 1})");
    OrderedJsonFieldReader ordered(answer);
    EXPECT_EQ(ordered.Optional<int>("permission_read", 0).Value, 2);
    EXPECT_EQ(ordered.Required<std::string>("key").Fault, JsonFieldFault::WrongType);
}
