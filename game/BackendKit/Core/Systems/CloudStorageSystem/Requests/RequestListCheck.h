#pragma once
// The list checks the save, read and delete requests share: no default element, no two equal
// elements (all fields compared exactly).

#include "engine/core/error/ArgumentException.h"

#include <set>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
{

template <typename T>
void CheckRequestList(const std::vector<T>& items, const std::string& paramName, const std::string& what)
{
    for (const T& item : items)
        if (item == T{})
            throw Engine::ArgumentException(what + " collection cannot contain null elements.", paramName);
    std::set<T> distinct(items.begin(), items.end());
    if (distinct.size() != items.size())
        throw Engine::ArgumentException(what + " collection cannot contain duplicate entries.", paramName);
}

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
