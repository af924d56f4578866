/*
 * Keeps one record per component class and finds it by registered name. Add stores a record and
 * applies a name chosen earlier by NameComponentType; when the class is registered first,
 * NameComponentType renames the stored record instead, so either order works. All state sits in
 * one function-local static, with no lock taken here.
 */
#include "engine/core/ComponentName.h"
#include "engine/core/ComponentType.h"

#include "engine/core/Log.h"

#include <cxxabi.h>

#include <deque>
#include <mutex>

namespace Engine
{

namespace
{
struct RegistryData
{
    // A deque, because push_back leaves existing elements in place: ByName and callers hold
    // pointers to them.
    std::deque<ComponentType> Types;
    std::unordered_map<std::string, const ComponentType*> ByName;
    // Names given with NameComponentType to classes not registered yet.
    std::unordered_map<std::type_index, std::string> Names;
};

RegistryData& Data()
{
    // Built on first use, so registrations made during static initialisation don't depend on the
    // order of the .cpp files.
    static RegistryData data;
    return data;
}
} // namespace

std::string TypeNameOf(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    // The demangled buffer is malloc-allocated and owned by the caller; freeing null after a
    // failure is harmless.
    std::free(demangled);
    return name;
}

std::string UnqualifiedTypeName(const std::type_info& type)
{
    std::string name = TypeNameOf(type);
    // Strip namespaces but keep template arguments whole.
    size_t depth = 0;
    size_t start = 0;
    // "Game::Pool<Engine::Bird>" sets start to 6 at the first "::"; the second is at depth 1 and
    // ignored, giving "Pool<Engine::Bird>".
    for (size_t i = 0; i + 1 < name.size(); ++i)
    {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name[i] == ':' && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}

const ComponentType& ComponentRegistry::Add(ComponentType type)
{
    RegistryData& data = Data();
    if (auto named = data.Names.find(type.Type); named != data.Names.end())
        type.Name = named->second;
    data.Types.push_back(std::move(type));
    const ComponentType& added = data.Types.back();
    // On a clash emplace keeps the earlier class; the new one is still stored and returned, but
    // Find doesn't reach it.
    auto [it, inserted] = data.ByName.emplace(added.Name, &added);
    if (!inserted)
        Log::Error("[ComponentRegistry] Two component classes share the name '{}'; scene files reach only the first",
                   added.Name);
    return added;
}

void NameComponentType(std::type_index type, std::string name)
{
    RegistryData& data = Data();
    for (ComponentType& registered : data.Types)
    {
        if (registered.Type != type)
            continue;
        // Erase the old name only if it leads to this class, since another may hold it after a
        // clash.
        if (auto it = data.ByName.find(registered.Name); it != data.ByName.end() && it->second == &registered)
            data.ByName.erase(it);
        registered.Name = std::move(name);
        if (!data.ByName.emplace(registered.Name, &registered).second)
            Log::Error(
                "[ComponentRegistry] Two component classes share the name '{}'; scene files reach only the first",
                registered.Name);
        return;
    }
    // Waits here until Add; a repeated call before then replaces the name.
    data.Names[type] = std::move(name);
}

const ComponentType* ComponentRegistry::Find(std::string_view name)
{
    RegistryData& data = Data();
    auto it = data.ByName.find(std::string(name));
    return it == data.ByName.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All()
{
    std::vector<const ComponentType*> all;
    for (const ComponentType& type : Data().Types)
        all.push_back(&type);
    return all;
}

} // namespace Engine
