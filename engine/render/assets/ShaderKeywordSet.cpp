/*
 * Keeps a map from each sorted, duplicate-free keyword list to its id and a vector that maps the
 * id back, both changed under one mutex so they stay in step.
 */
#include "engine/render/assets/ShaderKeywordSet.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace Engine
{

namespace
{
struct KeywordSetTable
{
    std::mutex Mutex;
    // Both containers start with the empty set at id 0, so the first new set gets id 1.
    std::map<std::vector<std::string>, int> Ids{{{}, ShaderKeywordSet::EmptyId}};
    std::vector<std::vector<std::string>> Sets{{}};
};

KeywordSetTable& KeywordSets()
{
    static KeywordSetTable table;
    return table;
}
} // namespace

int ShaderKeywordSet::Id(const std::vector<std::string>& keywords)
{
    if (keywords.empty())
        return EmptyId;
    std::vector<std::string> sorted = keywords;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    KeywordSetTable& table = KeywordSets();
    std::lock_guard lock(table.Mutex);
    // The vector's size is the index push_back fills next; emplace copies `sorted`, so it can
    // still be moved afterwards.
    auto [it, added] = table.Ids.emplace(sorted, static_cast<int>(table.Sets.size()));
    if (added)
        table.Sets.push_back(std::move(sorted));
    return it->second;
}

std::vector<std::string> ShaderKeywordSet::Keywords(int id)
{
    KeywordSetTable& table = KeywordSets();
    std::lock_guard lock(table.Mutex);
    if (id < 0 || static_cast<size_t>(id) >= table.Sets.size())
        return {};
    return table.Sets[static_cast<size_t>(id)];
}

} // namespace Engine
