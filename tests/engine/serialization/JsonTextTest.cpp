/*
 * Checks that JsonText::Parse accepts documents up to a nesting limit and refuses deeper or
 * malformed text with a SerializationError that begins with the source name. Nested builds text of
 * an exact depth, so both sides of the limit are tested: MaxDepth levels parse and one more fails.
 */
#include "engine/serialization/JsonText.h"
#include "engine/serialization/SerializationError.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace
{
// `depth` lists (or objects) inside one another around a number.
std::string Nested(int depth, bool objects = false)
{
    // The number adds no level of its own: Nested(2, true) gives {"a":{"a":1}}, which is two deep.
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += objects ? "{\"a\":" : "[";
    text += "1";
    for (int i = 0; i < depth; ++i)
        text += objects ? "}" : "]";
    return text;
}
} // namespace

TEST(JsonTextTest, DocumentsNestedPastTheLimitOrBrokenAreRefusedNamingTheSource)
{
    EXPECT_EQ(JsonText::Parse(Nested(JsonText::MaxDepth), "limit.json").dump(), Nested(JsonText::MaxDepth));
    EXPECT_EQ(JsonText::Parse(Nested(3, true), "objects.json")["a"]["a"]["a"], 1);
    EXPECT_EQ(JsonText::Parse(Nested(4), "small.json", 4).dump(), "[[[[1]]]]");

    struct Case
    {
        std::string Text;
        int MaxDepth;
        const char* Expected;
    };
    // Lists and objects count towards the same limit: in the row with limit 3, list, object and
    // list use it up and the inner object exceeds it.
    const Case cases[] = {
        {Nested(JsonText::MaxDepth + 1), JsonText::MaxDepth,
         "deep.json nests objects and lists deeper than 128 levels"},
        {Nested(300000), JsonText::MaxDepth, "deep.json nests objects and lists deeper than 128 levels"},
        {Nested(1000000, true), JsonText::MaxDepth, "deep.json nests objects and lists deeper than 128 levels"},
        {"[{\"a\": [1, {\"b\": []}]}]", 3, "deep.json nests objects and lists deeper than 3 levels"},
        {"{\"a\": ", JsonText::MaxDepth, "deep.json is not valid JSON (parse error at line 1, column 7"},
        {"", JsonText::MaxDepth, "deep.json is not valid JSON"},
    };
    for (const Case& c : cases)
    {
        // Some texts run to millions of characters, so the trace shows just the first 40.
        SCOPED_TRACE(c.Text.substr(0, 40));
        try
        {
            JsonText::Parse(c.Text, "deep.json", c.MaxDepth);
            ADD_FAILURE() << "expected a SerializationError";
        }
        catch (const SerializationError& e)
        {
            EXPECT_EQ(std::string(e.what()).rfind(c.Expected, 0), 0u) << e.what();
        }
    }
}
