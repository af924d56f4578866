/*
 * Turns the exception currently being handled into an error log line and, on the main thread with
 * listeners present, a log-message event. Both LogCaught overloads read the message, log it, then
 * raise the event, so the log line is written even when the event is skipped.
 */
#include "engine/core/CallbackGuard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogMessages.h"
#include "engine/core/MainThread.h"
#include "engine/core/error/Exception.h"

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
        // Rethrowing inside a nested try recovers the exception's type; once this handler ends,
        // the caller's exception is current again for RaiseCaught.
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

// The exception being handled as listeners of the log-message event see it: "Type: message".
void RaiseCaught(const std::string& where)
{
    if (!MainThread::IsCurrent() || !LogMessages::HasListeners())
        return;
    LogMessages::Raise(Exception::FullText(std::current_exception()), where, LogType::Exception);
}
} // namespace

void CallbackGuard::LogCaught(const ComponentType& type, const Component* component, std::string_view callback)
{
    const std::string message = CaughtMessage();
    std::string where;
    // The type outlives the component, so a callback that destroyed its own object is still logged
    // by class.
    if (component != nullptr)
    {
        where = fmt::format("{} of '{}'", callback, component->GetGameObject().GetName());
        Log::Error("[{}] {} threw: {}", type.Name, where, message);
    }
    else
    {
        where = fmt::format("{}", callback);
        Log::Error("[{}] {} threw: {} (its object is gone)", type.Name, callback, message);
    }
    // For example, "at Door.Update of 'Gate'".
    RaiseCaught(fmt::format("at {}.{}", type.Name, where));
}

void CallbackGuard::LogCaught(std::string_view owner, std::string_view what)
{
    Log::Error("[{}] {} threw: {}", owner, what, CaughtMessage());
    RaiseCaught(fmt::format("at {}: {}", owner, what));
}

} // namespace Engine
