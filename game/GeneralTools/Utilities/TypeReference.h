#pragma once
// A reference to a component class chosen in scene data, written there as the class's registered name
// ("DoveTag") and resolved at run time. A plain value; resolve it on the main thread.

#include "engine/core/ComponentType.h"
#include "engine/serialization/Archive.h"

#include <string>

namespace VLM
{

struct TypeReference
{
    std::string TypeName;

    template <typename T> static TypeReference Of() { return {Engine::ComponentRegistry::Get<T>().Name}; }
    // The registered class, or null when no component class has that name.
    const Engine::ComponentType* Resolve() const { return Engine::ComponentRegistry::Find(TypeName); }
};

} // namespace VLM

namespace Engine
{
template <> struct FieldSerializer<VLM::TypeReference>
{
    // Fails on a name that no component class is registered under.
    static void Read(const nlohmann::json& j, VLM::TypeReference& v, Archive& a, std::string_view f);
    static void Write(nlohmann::json& j, const VLM::TypeReference& v, Archive&) { j = v.TypeName; }
};
} // namespace Engine
