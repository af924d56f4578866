#include "engine/core/CallbackGuard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <exception>
#include <string>

namespace Engine
{

namespace
{
// The message of the exception being handled.
std::string CaughtMessage()
{
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    catch (...)
    {
        return "an exception that is not a std::exception";
    }
}
} // namespace

void CallbackGuard::LogCaught(const ComponentType& type, const Component* component, std::string_view callback)
{
    const std::string message = CaughtMessage();
    if (component != nullptr)
        Log::Error("[{}] {} of '{}' threw: {}", type.Name, callback, component->GetGameObject().GetName(), message);
    else
        Log::Error("[{}] {} threw: {} (its object is gone)", type.Name, callback, message);
}

void CallbackGuard::LogCaught(std::string_view owner, std::string_view what)
{
    Log::Error("[{}] {} threw: {}", owner, what, CaughtMessage());
}

} // namespace Engine
