#pragma once
// The message classes that receivers may name in scene data, by class name ("ExplosionEventMessage"). The
// messages of this folder are known from the start; a feature with a message class of its own registers it once
// before its scenes load. Main thread only.

#include "GameSystems/QueriedEventSystem/QESEventMessage.h"

#include "engine/core/ComponentType.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace Velmora::QES
{

class QESMessageTypes
{
public:
    template <typename T> static void Register()
    {
        static_assert(std::is_base_of_v<QESEventMessage, T>, "spatial event messages derive from QESEventMessage");
        Add(NameOf<T>(), typeid(T));
    }
    // The class registered under that name, if any.
    static std::optional<std::type_index> Find(std::string_view name);
    // The class name used in data and log lines.
    template <typename T> static std::string NameOf() { return Engine::UnqualifiedTypeName(typeid(T)); }
    static std::string NameOf(std::type_index type);

private:
    static void Add(std::string name, std::type_index type);
};

} // namespace Velmora::QES
