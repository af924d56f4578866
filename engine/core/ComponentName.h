#pragma once
// Registration of a component class under a name of its own choosing (a qualified one, say), for two
// classes that share a short class name: scene files reach each by its registered name. Used at
// start-up, from one .cpp per class, before main runs.

#include "engine/core/Behaviour.h"

#include <string>
#include <typeindex>

namespace Engine
{
// From now on the component class `type` registers (or is known, when registered already) as `name`
// in place of its short class name.
void NameComponentType(std::type_index type, std::string name);
} // namespace Engine

// Registers a component class for scene files under NAME. Use once in the class's .cpp, in place of
// BIRDTOWN_REGISTER_COMPONENT.
#define BIRDTOWN_REGISTER_COMPONENT_AS(T, NAME)                                                                        \
    namespace                                                                                                          \
    {                                                                                                                  \
    [[maybe_unused]] const ::Engine::ComponentType& registered_##T =                                                   \
        (::Engine::NameComponentType(typeid(T), NAME), ::Engine::ComponentRegistry::Get<T>());                         \
    }
