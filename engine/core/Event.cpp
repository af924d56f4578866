/*
 * Logs the exception being handled through CallbackGuard, with "Event" as owner.
 */
#include "engine/core/Event.h"

#include "engine/core/CallbackGuard.h"

namespace Engine::EventDetail
{

void LogFurtherFailure()
{
    CallbackGuard::LogCaught("Event", "A further handler of the same raise");
}

} // namespace Engine::EventDetail
