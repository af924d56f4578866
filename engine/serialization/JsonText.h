#pragma once
// Parses JSON text from files and stores with a nesting limit. nlohmann's parser itself does not
// recurse, but copying, comparing and writing a document do, as do our own walkers, so a file of a
// few hundred kilobytes of brackets would overflow the stack after a plain parse. Stateless; any thread.

#include <nlohmann/json.hpp>

#include <string_view>

namespace Engine
{

class JsonText
{
public:
    // Objects and lists inside one another; content nests under 20 deep.
    static constexpr int MaxDepth = 128;

    // Throws SerializationError naming `source` when the text is not JSON or nests deeper than `maxDepth`.
    static nlohmann::json Parse(std::string_view text, std::string_view source, int maxDepth = MaxDepth);
};

} // namespace Engine
