#pragma once
// dynamic_cast of a component to a UI class or interface, with each component class's answer to "is it
// one" kept by its type_info. The canvas update asks this of every component in its trees at every
// update, mostly of classes that are not, and a failing cast walks the class's whole hierarchy. A class
// met under two type_infos is merely asked twice. Main thread only.

#include "engine/core/GameObject.h"

#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine
{

template <typename T> bool IsComponentOfClass(const Component& component)
{
    static std::vector<std::pair<const std::type_info*, bool>> known;
    const std::type_info* type = &typeid(component);
    for (const auto& [knownType, isOne] : known)
        if (knownType == type)
            return isOne;
    const bool isOne = dynamic_cast<const T*>(&component) != nullptr;
    known.emplace_back(type, isOne);
    return isOne;
}

template <typename T> T* ComponentAs(Component& component)
{
    return IsComponentOfClass<T>(component) ? dynamic_cast<T*>(&component) : nullptr;
}

// GameObject::GetComponent<T>: the first component of the class that is not being destroyed.
template <typename T> T* FirstComponentAs(const GameObject& object)
{
    for (const auto& component : object.Components())
        if (T* typed = ComponentAs<T>(*component); typed != nullptr && !component->IsPendingDestroy())
            return typed;
    return nullptr;
}

} // namespace Engine
