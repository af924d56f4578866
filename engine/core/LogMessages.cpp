/*
 * Passes raised messages to subscribed listeners through one shared event, on the main thread. A
 * flag marks a delivery in progress, so a message raised by a listener is dropped instead of
 * recursing.
 */
#include "engine/core/LogMessages.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace Engine
{

Event<const std::string&, const std::string&, LogType>& LogMessages::Listeners()
{
    // Built on first use, so subscribing does not depend on static initialization order.
    static Event<const std::string&, const std::string&, LogType> listeners;
    return listeners;
}

EventConnection LogMessages::Subscribe(Handler handler)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    return Listeners().Subscribe(std::move(handler));
}

void LogMessages::Unsubscribe(EventConnection connection)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    Listeners().Unsubscribe(connection);
}

bool LogMessages::HasListeners()
{
    return Listeners().HasHandlers();
}

void LogMessages::Raise(const std::string& condition, const std::string& stackTrace, LogType type)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // A listener's own failure would come straight back here.
    if (_raising || !Listeners().HasHandlers())
        return;
    _raising = true;
    // An exception escaping from here would leave _raising set, and later messages would be
    // dropped. Failures go to Log, not back through Raise.
    try
    {
        Listeners().Invoke(condition, stackTrace, type);
    }
    catch (const std::exception& error)
    {
        Log::Error("[LogMessages] A log-message listener threw: {}", error.what());
    }
    catch (...)
    {
        Log::Error("[LogMessages] A log-message listener threw an exception that is not a std::exception");
    }
    _raising = false;
}

} // namespace Engine
