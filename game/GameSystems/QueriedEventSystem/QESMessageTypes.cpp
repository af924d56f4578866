/*
 * Keeps a two-way table between message class names and their C++ types, so scene data can name a
 * class and log lines can print one. The table is built on first use with the built-in messages;
 * Add extends it later through the same Put that filled it.
 */
#include "GameSystems/QueriedEventSystem/QESMessageTypes.h"

#include "GameSystems/QueriedEventSystem/BreakableEventMessage.h"
#include "GameSystems/QueriedEventSystem/DiscoExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/ExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/KnockOutEventMessage.h"
#include "GameSystems/QueriedEventSystem/PoopedEventMessage.h"
#include "GameSystems/QueriedEventSystem/ShootEventMessage.h"
#include "GameSystems/QueriedEventSystem/TestTriggerEventMessage.h"

#include <map>

namespace Velmora::QES
{

namespace
{
struct Table
{
    // The transparent comparer std::less<> lets Find search with a string_view without building a
    // std::string.
    std::map<std::string, std::type_index, std::less<>> ByName;
    std::map<std::type_index, std::string> Names;
};

void Put(Table& table, std::string name, std::type_index type)
{
    // This insertion copies the name, so it has to come before the next one, which moves it away.
    table.Names.insert_or_assign(type, name);
    table.ByName.insert_or_assign(std::move(name), type);
}

template <typename T> void PutBuiltIn(Table& table)
{
    Put(table, QESMessageTypes::NameOf<T>(), typeid(T));
}

Table& Types()
{
    // The lambda fills a local table because calling Types() again during this initialization
    // would be undefined behaviour; Put and PutBuiltIn take the table as a parameter for that
    // reason.
    static Table table = []
    {
        Table t;
        PutBuiltIn<PoopedEventMessage>(t);
        PutBuiltIn<ShootEventMessage>(t);
        PutBuiltIn<BreakableEventMessage>(t);
        PutBuiltIn<DiscoExplosionEventMessage>(t);
        PutBuiltIn<KnockOutEventMessage>(t);
        PutBuiltIn<TestTriggerEventMessage>(t);
        PutBuiltIn<ExplosionEventMessage>(t);
        return t;
    }();
    return table;
}
} // namespace

std::optional<std::type_index> QESMessageTypes::Find(std::string_view name)
{
    const Table& table = Types();
    auto it = table.ByName.find(name);
    if (it == table.ByName.end())
        return std::nullopt;
    return it->second;
}

std::string QESMessageTypes::NameOf(std::type_index type)
{
    const Table& table = Types();
    auto it = table.Names.find(type);
    // An unregistered type falls back to the compiler's own name for it, which may be mangled.
    return it != table.Names.end() ? it->second : std::string(type.name());
}

void QESMessageTypes::Add(std::string name, std::type_index type)
{
    Put(Types(), std::move(name), type);
}

} // namespace Velmora::QES
