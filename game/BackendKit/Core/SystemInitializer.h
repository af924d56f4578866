#pragma once
// Builds kit systems by type for the root's registry, in place of construction by reflection: a
// system is built from the root alone, or, for the types listed in SpecialConstructors, from
// the root, a host url and an API key. Wrong parameters and failing constructors come back as
// argument or invalid-operation errors that name the type. Stateless; main thread.

#include "BackendKit/Core/IOmniraSDK.h"
#include "engine/core/ArgumentException.h"
#include "engine/core/ArgumentNullException.h"
#include "engine/core/ComponentType.h"
#include "engine/core/InvalidOperationException.h"

#include <any>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Zandori::Omnira::Core
{

class SystemInitializer
{
public:
    // Constructor parameter types of the systems that need more than the root, by class name.
    static const std::map<std::string, std::vector<std::string>>& SpecialConstructors();

    template <typename TSystem>
    requires std::is_base_of_v<IOmniraSystem, TSystem> std::shared_ptr<TSystem>
    Create(IOmniraSDK* sdk, const IOmniraSDK::SystemParameters* systemParameters)
    {
        if (sdk == nullptr)
            throw Engine::ArgumentNullException(
                "sdk", "The IOmniraSDK instance provided to SystemInitializer cannot be null. Please ensure a valid "
                       "SDK instance is passed when creating a system.");
        const std::string name = Engine::UnqualifiedTypeName(typeid(TSystem));
        try
        {
            auto special = SpecialConstructors().find(name);
            if (special != SpecialConstructors().end())
            {
                size_t extra = special->second.size() - 1;
                if (systemParameters == nullptr || systemParameters->size() != extra)
                    throw Engine::ArgumentException(name + " requires " + std::to_string(extra) +
                                                    " parameters: host url, apiKey.");
                return Construct<TSystem>(*sdk, *systemParameters);
            }
            if (systemParameters != nullptr && !systemParameters->empty())
                throw Engine::ArgumentException(name + " does not support additional custom parameters.");
            return Construct<TSystem>(*sdk, {});
        }
        catch (const MissingConstructor& error)
        {
            throw Engine::ArgumentException("No suitable constructor found for type " + name +
                                                ". Error: " + error.what(),
                                            {}, std::current_exception());
        }
        catch (const ConstructorFailed& error)
        {
            std::string message = Engine::Exception::MessageOf(error.Inner);
            throw Engine::ArgumentException("Error instantiating " + name + ". Inner exception: " +
                                                (message.empty() ? std::string(error.what()) : message),
                                            {}, error.Inner);
        }
        catch (const std::exception& error)
        {
            throw Engine::InvalidOperationException(
                "An unexpected error occurred while creating " + name + ": " + error.what(), std::current_exception());
        }
    }

private:
    // No public constructor takes the given arguments.
    class MissingConstructor : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };
    // The constructor ran and threw; Inner is what it threw.
    class ConstructorFailed : public std::runtime_error
    {
    public:
        explicit ConstructorFailed(std::exception_ptr inner)
            : std::runtime_error("Exception has been thrown by the target of an invocation."), Inner(std::move(inner))
        {
        }
        std::exception_ptr Inner;
    };

    template <typename TSystem>
    static std::shared_ptr<TSystem> Construct(IOmniraSDK& sdk, const IOmniraSDK::SystemParameters& parameters)
    {
        if (parameters.empty())
        {
            if constexpr (std::is_constructible_v<TSystem, IOmniraSDK*>)
                return Invoke([&] { return std::make_shared<TSystem>(&sdk); });
            else
                throw MissingConstructor("Constructor on type '" + Engine::TypeNameOf(typeid(TSystem)) +
                                         "' not found.");
        }
        if (parameters.size() == 2)
        {
            if constexpr (std::is_constructible_v<TSystem, IOmniraSDK*, std::string, std::string>)
            {
                const auto* host = std::any_cast<std::string>(&parameters[0]);
                const auto* key = std::any_cast<std::string>(&parameters[1]);
                if (host != nullptr && key != nullptr)
                    return Invoke([&] { return std::make_shared<TSystem>(&sdk, *host, *key); });
            }
        }
        throw MissingConstructor("Constructor on type '" + Engine::TypeNameOf(typeid(TSystem)) + "' not found.");
    }

    template <typename Fn> static auto Invoke(Fn&& construct)
    {
        try
        {
            return construct();
        }
        catch (...)
        {
            throw ConstructorFailed(std::current_exception());
        }
    }
};

} // namespace Zandori::Omnira::Core
