/*
 * Create uses the type's plain name to decide how many extra parameters are allowed, then leaves
 * the building to Construct. Construct reports its two kinds of failure through exception types
 * private to this unit, and the catch blocks in Create turn them into the errors callers see.
 */
#include "BackendKit/Core/SystemInitializer.h"

#include "engine/core/error/ArgumentException.h"
#include "engine/core/error/ArgumentNullException.h"
#include "engine/core/error/InvalidOperationException.h"

#include <stdexcept>

namespace Zandori::Omnira::Core
{

namespace
{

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
    // Create passes this on as the cause, so callers find the constructor's own error there and
    // not this wrapper.
    std::exception_ptr Inner;
};

// A type without a construct function and one whose function returns null both end as
// MissingConstructor. Anything thrown while constructing is wrapped in ConstructorFailed, which
// keeps the two cases apart.
std::shared_ptr<IOmniraSystem> Construct(const SystemType& type, IOmniraSDK& sdk,
                                         const SystemType::Parameters& parameters)
{
    std::shared_ptr<IOmniraSystem> system;
    if (type.Construct() != nullptr)
    {
        try
        {
            system = type.Construct()(sdk, parameters);
        }
        catch (...)
        {
            throw ConstructorFailed(std::current_exception());
        }
    }
    if (!system)
        throw MissingConstructor("Constructor on type '" + type.FullName() + "' not found.");
    return system;
}

} // namespace

const std::map<std::string, std::vector<std::string>>& SystemInitializer::SpecialConstructors()
{
    static const std::map<std::string, std::vector<std::string>> table = {
        {"SupportSystem", {"IOmniraSDK", "string", "string"}},
        {"SurveySystem", {"IOmniraSDK", "string", "string"}},
        {"SnapshotSystem", {"IOmniraSDK", "string", "string"}},
    };
    return table;
}

std::shared_ptr<IOmniraSystem> SystemInitializer::Create(const SystemType& type, IOmniraSDK* sdk,
                                                         const SystemType::Parameters* systemParameters)
{
    // Stands before the try, so this error reaches the caller as it is, without passing through
    // the handlers below.
    if (sdk == nullptr)
        throw Engine::ArgumentNullException(
            "sdk", "The IOmniraSDK instance provided to SystemInitializer cannot be null. Please ensure a valid "
                   "SDK instance is passed when creating a system.");
    const std::string& name = type.Name();
    // Both private exception types derive from std::runtime_error, so their handlers must stay
    // ahead of the one for std::exception, which would otherwise take them.
    try
    {
        auto special = SpecialConstructors().find(name);
        if (special != SpecialConstructors().end())
        {
            // Create uses only the length of the listed signature, less one for the root: three
            // entries leave 2 parameters. The listed type names are not compared with anything
            // here.
            size_t extra = special->second.size() - 1;
            if (systemParameters == nullptr || systemParameters->size() != extra)
                throw Engine::ArgumentException(name + " requires " + std::to_string(extra) +
                                                " parameters: host url, apiKey.");
            // The right count is not enough, as each parameter must hold a std::string. With a
            // const char* inside, the any_cast in SystemType finds nothing, and the call ends as a
            // missing constructor.
            return Construct(type, *sdk, *systemParameters);
        }
        // A null list and an empty one mean the same for these types.
        if (systemParameters != nullptr && !systemParameters->empty())
            throw Engine::ArgumentException(name + " does not support additional custom parameters.");
        return Construct(type, *sdk, {});
    }
    catch (const MissingConstructor& error)
    {
        throw Engine::ArgumentException("No suitable constructor found for type " + name + ". Error: " + error.what(),
                                        {}, std::current_exception());
    }
    catch (const ConstructorFailed& error)
    {
        // Falls back to the wrapper's general text when the inner error has no message, so the
        // sentence never ends in nothing.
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

} // namespace Zandori::Omnira::Core
