#pragma once
// The kit's type registry: one key per class, made on first use, carrying the class name (the
// registry key) and, for kit systems, how to build one from the root alone or from the root, a
// host url and an API key. Lets the root's non-template virtuals create and find systems by type.
// Keys live for the whole run; main thread.

#include "BackendKit/Core/IOmniraSystem.h"
#include "engine/core/ComponentType.h"

#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Zandori::Omnira::Core
{

class IOmniraSDK;

class SystemType
{
public:
    using Parameters = std::vector<std::any>;
    // Builds the system from the root and the parameters; none when no public constructor
    // takes them. Whatever the constructor throws passes through.
    using Constructor = std::shared_ptr<IOmniraSystem> (*)(IOmniraSDK& sdk, const Parameters& parameters);

    template <typename T> static const SystemType& Of()
    {
        static const SystemType type(Engine::UnqualifiedTypeName(typeid(T)), Engine::TypeNameOf(typeid(T)),
                                     ConstructorOf<T>());
        return type;
    }

    // The unqualified class name, the registry's key.
    const std::string& Name() const { return _name; }
    // The full name, for error texts.
    const std::string& FullName() const { return _fullName; }
    // None for a class that is no kit system.
    Constructor Construct() const { return _construct; }

    SystemType(const SystemType&) = delete;
    SystemType& operator=(const SystemType&) = delete;

private:
    SystemType(std::string name, std::string fullName, Constructor construct)
        : _name(std::move(name)), _fullName(std::move(fullName)), _construct(construct)
    {
    }

    template <typename T> static Constructor ConstructorOf()
    {
        if constexpr (std::is_base_of_v<IOmniraSystem, T>)
            return [](IOmniraSDK& sdk, const Parameters& parameters) -> std::shared_ptr<IOmniraSystem>
            {
                if (parameters.empty())
                {
                    if constexpr (std::is_constructible_v<T, IOmniraSDK*>)
                        return std::make_shared<T>(&sdk);
                }
                else if (parameters.size() == 2)
                {
                    if constexpr (std::is_constructible_v<T, IOmniraSDK*, std::string, std::string>)
                    {
                        const auto* host = std::any_cast<std::string>(&parameters[0]);
                        const auto* key = std::any_cast<std::string>(&parameters[1]);
                        if (host != nullptr && key != nullptr)
                            return std::make_shared<T>(&sdk, *host, *key);
                    }
                }
                return nullptr;
            };
        else
            return nullptr;
    }

    std::string _name;
    std::string _fullName;
    Constructor _construct;
};

} // namespace Zandori::Omnira::Core
