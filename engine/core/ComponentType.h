#pragma once
// Static facts about a component class: its registered name (used in scene files), its
// execution order, which per-frame passes it overrides, and how to create and inject it.
// Filled once per class; read on the main thread.

#include "engine/core/Injection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine
{

class Component;
class Behaviour;
class DiContainer;

enum PassFlags : uint32_t
{
    PassNone = 0,
    PassUpdate = 1u << 0,
    PassFixedUpdate = 1u << 1,
    PassLateUpdate = 1u << 2,
};

struct ComponentType
{
    std::string Name;
    std::type_index Type = typeid(void);
    // Lower runs first in creation, enabling and every pass. Default 0.
    int ExecutionOrder = 0;
    uint32_t Passes = PassNone;
    bool IsBehaviour = false;
    // A behaviour that overrides a collision or trigger callback: physics calls only these with contacts.
    bool HearsContacts = false;
    // Of those, one that overrides a trigger callback: a trigger's overlap with objects that have none on
    // either side is not worked out.
    bool HearsTriggers = false;
    // Only one of this component may sit on a game object (transforms, for example).
    bool Unique = false;
    std::unique_ptr<Component> (*Create)() = nullptr;
    void (*Inject)(Component&, DiContainer&) = nullptr;
};

class ComponentRegistry
{
public:
    // Registers T under its unqualified class name (or `name`), once.
    template <typename T> static const ComponentType& Get();
    static const ComponentType* Find(std::string_view name);
    static std::vector<const ComponentType*> All();

private:
    static const ComponentType& Add(ComponentType type);
};

std::string UnqualifiedTypeName(const std::type_info& type);

namespace Detail
{
template <typename T>
concept HasExecutionOrder = requires
{
    T::ExecutionOrder;
};
template <typename T>
concept IsUniqueComponent = requires
{
    T::UniqueComponent;
};

template <typename T> std::unique_ptr<Component> CreateComponent()
{
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        return std::make_unique<T>();
    else
        return nullptr;
}

template <typename T> void InjectComponent(Component& component, DiContainer& container)
{
    InjectInto(static_cast<T&>(component), container);
}
} // namespace Detail

} // namespace Engine
