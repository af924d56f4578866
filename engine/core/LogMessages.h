#pragma once
// The engine's log-message event: listeners hear each message the engine raises with its text, a stack
// trace (where it happened) and its type. The frame's catch sites (CallbackGuard) raise every exception
// they stop as an Exception message, so a listener sees uncaught gameplay exceptions. A listener that
// throws is logged and the others still hear the message; a message raised inside a listener is not
// raised again. Main thread only.

#include "engine/core/Event.h"

#include <string>

namespace Engine
{

enum class LogType
{
    Error,
    Assert,
    Warning,
    Log,
    Exception,
};

class LogMessages
{
public:
    using Handler = std::function<void(const std::string& condition, const std::string& stackTrace, LogType type)>;

    static EventConnection Subscribe(Handler handler);
    static void Unsubscribe(EventConnection connection);
    static void Raise(const std::string& condition, const std::string& stackTrace, LogType type);
    static bool HasListeners();

private:
    static Event<const std::string&, const std::string&, LogType>& Listeners();
    static inline bool _raising = false;
};

} // namespace Engine
