#pragma once
// Interned sets of shader keywords: each distinct set (order and repeats do not matter) gets a
// small id the first time it is seen, so finding a variant compares ids instead of building
// strings. Materials and the render world keep the id of their enabled keywords, recomputed when
// those change. Process-wide; a mutex guards the table, so any thread may ask.

#include <string>
#include <vector>

namespace Engine
{

class ShaderKeywordSet
{
public:
    ShaderKeywordSet() = delete;

    // The set with no keywords.
    static constexpr int EmptyId = 0;

    // The id of the set holding `keywords`.
    static int Id(const std::vector<std::string>& keywords);
    // The keywords of set `id`, sorted and without repeats; empty for an unknown id.
    static std::vector<std::string> Keywords(int id);
};

} // namespace Engine
